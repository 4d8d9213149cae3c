#pragma once

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

// The daily challenges refresh; due one day after the delay is read: the next UTC date at the
// current time of day (of the server-corrected clock).
class DailyChallengesRefreshNotification final : public BaseLocalNotification {
 public:
  int32_t Id() const override { return LocalNotificationFlags::DailyChallengesRefresh; }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::DailyChallengesRefresh;
  }
  base::TimeSpan Delay() const override {
    const base::DateTime now = Time->UtcNow();
    return (now.Date() + base::TimeSpan::FromDays(1) + now.TimeOfDay()) - now;
  }
};

}  // namespace game
