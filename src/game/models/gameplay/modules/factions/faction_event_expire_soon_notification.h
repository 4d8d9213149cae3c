#pragma once

// The push that calls the player back before a faction quest closes, one per quest id.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

class FactionEventExpireSoonNotification final : public BaseLocalNotification {
 public:
  // How long before the quest closes the push falls.
  static constexpr base::TimeSpan MinDelayToPlay =
      base::TimeSpan::FromTicks(base::TimeSpan::TicksPerHour);

  // Without a delay until Delta sets one.
  explicit FactionEventExpireSoonNotification(int32_t eventId) : _eventId(eventId) {}
  FactionEventExpireSoonNotification(int32_t eventId, base::TimeSpan delay)
      : _eventId(eventId), _delta(delay) {}

  // Due MinDelayToPlay before the quest closes, `remaining` from now.
  void Delta(base::TimeSpan remaining) { _delta = remaining - MinDelayToPlay; }

  int32_t Id() const override {
    return LocalNotificationFlags::FactionEventExpireSoon |
           (_eventId & LocalNotificationFlags::IdMask);
  }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::FactionEventExpireSoon;
  }
  base::TimeSpan Delay() const override { return _delta; }

 private:
  int32_t _eventId;
  base::TimeSpan _delta;
};

}  // namespace game
