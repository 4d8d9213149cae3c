#pragma once

// The map's local pushes: the arrival at the end of a journey, the refresh of a location the hero
// entered, a new caravan event, the daily refresh of the locations, and the morning and evening
// reminders of the next loyalty reward.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/date_time.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/notifications/base_local_notification.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

struct LoyaltyProgram;

// From the server-corrected now to `hours`:`minutes` device time on the day after the current UTC
// date.
base::TimeSpan DelayToNextDayLocalTime(const ITimeService& time, int32_t hours, int32_t minutes);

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
  base::TimeSpan Delay() const override { return DelayToNextDayLocalTime(*Time, 18, 15); }
};

// The reminder of a loyalty program's reward. Built for the step the player reaches next (the
// reward it gives and, for a static chest, the good the chest holds), or, with `currentStep`, for
// the step reached now, which is all that cancelling needs. Missing static rows leave the reward
// unset.
class LoyaltyRewardBaseNotification : public BaseLocalNotification {
 public:
  // The localisation key of a generic loyalty text, for a reward without a name.
  static constexpr const char* GenericMessageKey =
      "l10n:local/loyalty-reward-available-generic#message";

  int32_t Step() const noexcept { return _step; }
  LoyaltyProgramTypeId ProgramTypeId() const noexcept { return _programTypeId; }
  std::optional<BankItemTypeId> RewardItemTypeId() const noexcept { return _rewardItemTypeId; }
  std::optional<game::RewardChestTypeId> RewardChestTypeId() const noexcept {
    return _rewardChestTypeId;
  }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::LoyaltyRewardAvailable;
  }
  // The reward's name for the push text, or "" when there is none (the message then holds a
  // localisation key). A paid program names its good (a blueprint or a levelled item with its
  // stars); another program names its chest, or the one good of a static chest.
  std::string GetRewardName() const;

 protected:
  LoyaltyRewardBaseNotification(const LoyaltyProgram& program, bool currentStep);

  // The flag with the step's low 18 bits.
  int32_t IdOf(int32_t flag) const { return flag | (_step & LocalNotificationFlags::IdMask); }

  core::Dep<IStaticDataService> Static = core::PullRequired<IStaticDataService>();

 private:
  int32_t _step = 0;
  LoyaltyProgramTypeId _programTypeId{};
  std::optional<BankItemTypeId> _rewardItemTypeId;
  std::optional<game::RewardChestTypeId> _rewardChestTypeId;
};

// Due at 07:10 device time on the day after the current UTC date.
class LoyaltyRewardMorningNotification final : public LoyaltyRewardBaseNotification {
 public:
  LoyaltyRewardMorningNotification(const LoyaltyProgram& program, bool currentStep)
      : LoyaltyRewardBaseNotification(program, currentStep) {}

  int32_t Id() const override { return IdOf(LocalNotificationFlags::LoyaltyRewardAvailable); }
  base::TimeSpan Delay() const override { return DelayToNextDayLocalTime(*Time, 7, 10); }
};

// Due at 20:25 device time on the day after the current UTC date.
class LoyaltyRewardEveningNotification final : public LoyaltyRewardBaseNotification {
 public:
  LoyaltyRewardEveningNotification(const LoyaltyProgram& program, bool currentStep)
      : LoyaltyRewardBaseNotification(program, currentStep) {}

  int32_t Id() const override {
    return IdOf(LocalNotificationFlags::LoyaltyRewardAvailableReminder);
  }
  base::TimeSpan Delay() const override { return DelayToNextDayLocalTime(*Time, 20, 25); }
};

}  // namespace game
