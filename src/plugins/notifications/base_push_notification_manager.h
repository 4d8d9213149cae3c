#pragma once

// The push manager's platform-neutral half: the receiver object "PushNotificationsPluginReceiver"
// made (or found) once and kept across scene loads, its callbacks, and the two events the
// receiver's permissions and launch messages raise. The platform's start runs at every
// Initialize.
//
// Threads: Initialize runs on the main thread, which a live engine host needs; the events may be
// subscribed and unsubscribed from any thread and are raised on the main thread.

#include <cstdint>
#include <memory>

#include "base/event_handlers.h"
#include "json/record.h"
#include "plugins/notifications/push_notification_manager.h"
#include "plugins/notifications/push_notifications_receiver.h"

namespace plugins {

class BasePushNotificationManager : public IPushNotificationManager {
 public:
  static constexpr const char* kReceiverName = "PushNotificationsPluginReceiver";

  struct PermissionsDto {
    NotificationPermissions Permissions = NotificationPermissions::Unknown;
    JSON_RECORD(PermissionsDto, JF(Permissions, "p"));
  };

  base::MulticastEvent<>& OnLaunchWithNotificationSettingsReceived() override {
    return _launchWithNotificationSettingsReceived;
  }
  base::MulticastEvent<NotificationPermissions>& OnPermissionsUpdated() override {
    return _permissionsUpdated;
  }

  // The first call makes the receiver and sets its callbacks; every call runs PlatformStart.
  void Initialize(TokenReceived tokenReceived, NotificationReceived notificationReceived,
                  NotificationReceived notificationReceivedWhileInGame) final;

  // The receiver once made.
  std::shared_ptr<PushNotificationsReceiver> Receiver() const { return _receiver; }

 protected:
  virtual void PlatformStart() = 0;

 private:
  void OnPermissionsUpdatedJson(const std::string& json);

  base::MulticastEvent<> _launchWithNotificationSettingsReceived;
  base::MulticastEvent<NotificationPermissions> _permissionsUpdated;
  std::shared_ptr<PushNotificationsReceiver> _receiver;
};

// The phone's push manager over the maker's push notifications class.
class AndroidPushNotificationManager final : public BasePushNotificationManager {
 public:
  static constexpr const char* kClassName = "com.velmora.notifications.push.PushNotificationsApi";

  // No Java call: the phone needs no registration; says so on the engine console.
  void RegisterForNotifications() override;
  bool IsRegisteredForNotifications() const override;

 protected:
  // "init" with the receiver's name.
  void PlatformStart() override;
};

}  // namespace plugins
