#pragma once

// A local push whose id, type and delay are fixed when it is made, with no message of its own.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

class SimpleLocalNotification final : public BaseLocalNotification {
 public:
  SimpleLocalNotification(int32_t id, LocalNotificationTypeId typeId, base::TimeSpan delay)
      : _id(id), _typeId(typeId), _delay(delay) {}

  int32_t Id() const override { return _id; }
  LocalNotificationTypeId TypeId() const override { return _typeId; }
  base::TimeSpan Delay() const override { return _delay; }

 private:
  int32_t _id;
  LocalNotificationTypeId _typeId;
  base::TimeSpan _delay;
};

}  // namespace game
