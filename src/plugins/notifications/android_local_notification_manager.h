#pragma once

// The phone's local notifications: static calls of the maker's local notifications class, no
// main-thread guard (the local notification service calls on the main thread). A Java failure
// reaches the caller.

#include <cstdint>
#include <vector>

#include "plugins/notifications/local_notification_manager.h"

namespace plugins {

class AndroidLocalNotificationManager final : public ILocalNotificationManager {
 public:
  static constexpr const char* kClassName = "com.velmora.notifications.local.LocalNotificationsApi";

  // "init" with the application context.
  void Initialize() override;
  // "schedule" with the notification's JSON object.
  void Schedule(const LocalNotification& notification) override;
  // "scheduleMultiple" with one JSON array of them all.
  void Schedule(const std::vector<LocalNotification>& notifications) override;
  // "cancel" with the boxed identifier.
  void Cancel(int32_t id) override;
  void Clear() override;
};

}  // namespace plugins
