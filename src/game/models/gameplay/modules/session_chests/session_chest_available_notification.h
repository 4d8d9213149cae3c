#pragma once

// The push that tells the player when the next session chest can be taken; its delay is given
// when it is made.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

class SessionChestAvailableNotification final : public BaseLocalNotification {
 public:
  explicit SessionChestAvailableNotification(base::TimeSpan delay) : _delay(delay) {}

  // The flag with its low 18 bits set: 33816575.
  int32_t Id() const override {
    return LocalNotificationFlags::SessionChestAvailableToOpen | LocalNotificationFlags::IdMask;
  }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::SessionChestAvailable;
  }
  base::TimeSpan Delay() const override { return _delay; }

 private:
  base::TimeSpan _delay;
};

}  // namespace game
