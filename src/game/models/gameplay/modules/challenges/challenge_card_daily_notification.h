#pragma once

// The daily reminder of the challenge cards, of the cards' push type; due at 11:05 device time
// on the day after the current UTC date, computed when the delay is read.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

class ChallengeCardDailyNotification final : public BaseLocalNotification {
 public:
  int32_t Id() const override { return LocalNotificationFlags::ChallengeCardDaily; }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::ChallengeCardIsAvailableToOpen;
  }
  base::TimeSpan Delay() const override;
};

}  // namespace game
