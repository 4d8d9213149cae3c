#pragma once

// The engine component on the object "PushNotificationsPluginReceiver" that takes the phone's
// push messages: the token, a push, a push while in the game, the permissions and the launch
// with the notification settings. Each callback runs only when set.
//
// Threads: the engine delivers the messages on the main thread; the callbacks run there. A
// message whose JSON cannot be read is logged as an error naming the method, never thrown out of
// the engine's delivery, and calls nothing.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/message_receiver.h"
#include "plugins/notifications/push_notification_manager.h"

namespace plugins {

class PushNotificationsReceiver final : public platform::engine::Component,
                                        public platform::engine::IMessageReceiver {
 public:
  ENGINE_COMPONENT(PushNotificationsReceiver, Component);

  std::function<void(const std::string& json)> permissionsUpdated;
  std::function<void()> launchWithNotificationSettings;
  IPushNotificationManager::TokenReceived tokenReceived;
  IPushNotificationManager::NotificationReceived notificationReceived;
  IPushNotificationManager::NotificationReceived notificationReceivedWhileInGame;

  // Sets the token, push and in-game push callbacks.
  void Initialize(IPushNotificationManager::TokenReceived token,
                  IPushNotificationManager::NotificationReceived notification,
                  IPushNotificationManager::NotificationReceived notificationWhileInGame);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;

 private:
  void OnTokenReceivedCallback(const std::string& token);
  void OnNotificationReceivedCallback(const std::string& json);
  void OnNotificationReceivedWhileInGameCallback(const std::string& json);
  void OnPermissionsFetchedCallback(const std::string& json);
  void OnLaunchWithNotificationSettingsCallback();
};

}  // namespace plugins
