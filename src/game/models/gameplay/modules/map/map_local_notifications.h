#pragma once

// The map's local pushes: the arrival at the end of a journey, the refresh of a location the hero
// entered, a new caravan event, and the daily refresh of the locations.

#include <cstdint>

#include "base/clock.h"
#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

// The hero arrives at the end of a journey. The travel commands plan it with the time left; an
// instance without a delay serves to cancel it by its id.
class UserArrivedOnLocationNotification final : public BaseLocalNotification {
 public:
  explicit UserArrivedOnLocationNotification(base::TimeSpan delay = base::TimeSpan())
      : _delay(delay) {}

  int32_t Id() const override { return LocalNotificationFlags::UserArrivedOnLocation; }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::UserArrivedOnLocation;
  }
  base::TimeSpan Delay() const override { return _delay; }

 private:
  const base::TimeSpan _delay;
};

// A location the hero entered refreshes when its activity ends. Planned once per due time: a
// push of this id already planned to finish no earlier than today's date plus the delay is kept.
class UserLocationsRefreshNotification final : public BaseLocalNotification {
 public:
  explicit UserLocationsRefreshNotification(base::TimeSpan delay) : _delay(delay) {}

  int32_t Id() const override { return LocalNotificationFlags::LocationRefreshed; }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::LocationRefreshed;
  }
  base::TimeSpan Delay() const override { return _delay; }

  // Reads the planned pushes through the device's settings (required); schedules unless this id
  // is planned at or after the date of now (00:00) plus the delay.
  void Schedule(const IGameplayModelReadonly& model) override;

 private:
  const base::TimeSpan _delay;
};

// A new map event; due 72 hours after it is planned.
class EventAddedLocalNotification final : public BaseLocalNotification {
 public:
  int32_t Id() const override { return LocalNotificationFlags::CaravanEventNotification; }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::CaravanEventNotification;
  }
  base::TimeSpan Delay() const override { return base::TimeSpan::FromHours(72); }
};

// The locations refresh; due at 18:15 device time on the day after the current UTC date (of the
// server-corrected clock), taken when the delay is read.
class LocationsRefreshDailyLocalNotification final : public BaseLocalNotification {
 public:
  int32_t Id() const override { return LocalNotificationFlags::LocationRefreshedDaily; }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::LocationRefreshed;
  }
  base::TimeSpan Delay() const override {
    const base::DateTime now = Time->UtcNow();
    const base::DateTime target = now.Date() + base::TimeSpan::FromDays(1) +
                                  base::TimeSpan::FromHours(18) + base::TimeSpan::FromMinutes(15);
    const base::TimeSpan offset =
        base::TimeSpan::FromTicks(base::LocalUtcOffset(base::UtcNowTicks()).count());
    return (target - now) - offset;
  }
};

}  // namespace game
