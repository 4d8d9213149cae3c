#pragma once

// The push that tells the player a new alliance mission starts; its delay is given when it is
// made (zero or less while a mission runs: the local notification service decides).

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

class NewMissionAvailableNotification final : public BaseLocalNotification {
 public:
  explicit NewMissionAvailableNotification(base::TimeSpan delay = base::TimeSpan())
      : _delay(delay) {}

  int32_t Id() const override {
    return LocalNotificationFlags::NewAllianceMissionAvailable | LocalNotificationFlags::IdMask;
  }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::NewAllianceMissionAvailable;
  }
  base::TimeSpan Delay() const override { return _delay; }

 private:
  base::TimeSpan _delay;
};

}  // namespace game
