#pragma once

// The platform's remote pushes: the device's push token, the pushes that arrive and the
// notification permissions. Linux has no push facility, so PushNotifications::Create gives none
// there; AndroidPushNotificationManager is the phone's (base_push_notification_manager.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/event_handlers.h"
#include "json/record.h"

namespace plugins {

// Whether the player lets the game show notifications.
enum class NotificationPermissions : int32_t {
  Unknown = -1,
  NotDetermined = 0,
  Authorized = 1,
  Denied = 2,
  Provisional = 3,
};

// A delivered push.
struct PushNotificationData final {
  int32_t TypeId = 0;
  std::optional<std::string> SerializedObject;  // a JSON object of string values
  std::optional<std::string> Action;

  JSON_RECORD(PushNotificationData, JF(TypeId, "t"), JF(SerializedObject, "o"), JF(Action, "a"));
};

class IPushNotificationManager {
 public:
  using TokenReceived = std::function<void(const std::string& token)>;
  using NotificationReceived = std::function<void(const PushNotificationData& data)>;

  virtual ~IPushNotificationManager() = default;

  // Subscribed and unsubscribed from any thread; raised on the main thread.
  virtual base::MulticastEvent<>& OnLaunchWithNotificationSettingsReceived() = 0;
  virtual base::MulticastEvent<NotificationPermissions>& OnPermissionsUpdated() = 0;

  // The callbacks may run on any thread the platform delivers on.
  virtual void Initialize(TokenReceived tokenReceived, NotificationReceived notificationReceived,
                          NotificationReceived notificationReceivedWhileInGame) = 0;
  // Asks for the permission to show notifications.
  virtual void RegisterForNotifications() = 0;
  virtual bool IsRegisteredForNotifications() const = 0;
};

class PushNotifications {
 public:
  // The platform's manager, or none where the platform has none (Linux).
  static std::shared_ptr<IPushNotificationManager> Create();
};

}  // namespace plugins
