#pragma once

// The push that tells the player the next faction event appears; its delay is given when it is
// made.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

class NewFactionEventAvailableNotification final : public BaseLocalNotification {
 public:
  explicit NewFactionEventAvailableNotification(base::TimeSpan delay) : _delay(delay) {}

  int32_t Id() const override {
    return LocalNotificationFlags::NewFactionEventAvailable | LocalNotificationFlags::IdMask;
  }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::NewFactionEventAvailable;
  }
  base::TimeSpan Delay() const override { return _delay; }

 private:
  base::TimeSpan _delay;
};

}  // namespace game
