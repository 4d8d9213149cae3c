#pragma once

// The platform's remote pushes: the device's push token and the pushes that arrive. Linux has
// no push facility, so PushNotifications::Create gives none there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "json/record.h"

namespace plugins {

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
