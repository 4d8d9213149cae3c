/*
 * Routes the platform's named text messages to callbacks. ReceiveMessage picks a handler by the
 * exact method name, and the handler calls its callback if one is set. Pushes are parsed here,
 * while permissions are passed on as raw JSON for the callback to read. Initialize sets the token
 * and push callbacks; the permission and launch ones are assigned separately.
 */
#include "plugins/notifications/push_notifications_receiver.h"

#include <exception>
#include <optional>
#include <utility>

#include "json/json_main.h"
#include "logging/log_manager.h"

namespace plugins {
namespace {

logging::ILog& PushReceiverLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<PushNotificationsReceiver>();
  return log;
}

// The push of a message's text; none (logged, naming the method, not the text) when it is no push.
std::optional<PushNotificationData> ReadPush(std::string_view method, const std::string& json) {
  try {
    auto push = json::FromJsonStr<PushNotificationData>(json);
    // A parse that succeeds without a value still counts as a push, a default one with TypeId 0,
    // so the callback runs.
    return push ? std::move(*push) : PushNotificationData();
  } catch (const std::exception&) {
    PushReceiverLog().ErrorFormat(std::current_exception(),
                                  "PushNotificationsReceiver: {0} could not read its message",
                                  method);
    // Unreadable text costs this one message: the handler sees none and returns without calling
    // back, and the parse error does not leave ReceiveMessage.
    return std::nullopt;
  }
}

}  // namespace

void PushNotificationsReceiver::Initialize(
    IPushNotificationManager::TokenReceived token,
    IPushNotificationManager::NotificationReceived notification,
    IPushNotificationManager::NotificationReceived notificationWhileInGame) {
  // Replaces any earlier callbacks. An empty one is allowed, since each handler tests its callback
  // before the call.
  tokenReceived = std::move(token);
  notificationReceived = std::move(notification);
  notificationReceivedWhileInGame = std::move(notificationWhileInGame);
}

bool PushNotificationsReceiver::ReceiveMessage(std::string_view method, const std::string& text) {
  if (method == "OnTokenReceivedCallback") {
    OnTokenReceivedCallback(text);
  } else if (method == "OnNotificationReceivedCallback") {
    OnNotificationReceivedCallback(text);
  } else if (method == "OnNotificationReceivedWhileInGameCallback") {
    OnNotificationReceivedWhileInGameCallback(text);
  } else if (method == "OnPermissionsFetchedCallback") {
    OnPermissionsFetchedCallback(text);
  } else if (method == "OnLaunchWithNotificationSettingsCallback") {
    OnLaunchWithNotificationSettingsCallback();
  } else {
    // False means an unknown name only; a known message that was dropped as empty or unreadable
    // still returns true.
    return false;
  }
  return true;
}

void PushNotificationsReceiver::OnTokenReceivedCallback(const std::string& token) {
  if (token.empty()) {
    PushReceiverLog().Warn("Received token is null or empty! Stop processing.");
    return;
  }
  PushReceiverLog().Warn("Push token received.");  // a secret of the device: never its value
  if (tokenReceived) tokenReceived(token);
}

void PushNotificationsReceiver::OnNotificationReceivedCallback(const std::string& json) {
  PushReceiverLog().WarnFormat("Notification received with content: {0}", json);
  const std::optional<PushNotificationData> push = ReadPush("OnNotificationReceivedCallback", json);
  // With no callback set the push is lost: nothing is kept for later.
  if (push && notificationReceived) notificationReceived(*push);
}

void PushNotificationsReceiver::OnNotificationReceivedWhileInGameCallback(const std::string& json) {
  PushReceiverLog().WarnFormat("Notification received while in game with content: {0}", json);
  const std::optional<PushNotificationData> push =
      ReadPush("OnNotificationReceivedWhileInGameCallback", json);
  if (push && notificationReceivedWhileInGame) notificationReceivedWhileInGame(*push);
}

void PushNotificationsReceiver::OnPermissionsFetchedCallback(const std::string& json) {
  if (json.empty()) {
    PushReceiverLog().Warn("Received empty permission json! Stop processing.");
    return;
  }
  PushReceiverLog().WarnFormat("Notification permission received: {0}", json);
  // Unlike an empty text, a malformed one goes on to the callback, where
  // BasePushNotificationManager catches the parse error and raises no event.
  if (permissionsUpdated) permissionsUpdated(json);
}

void PushNotificationsReceiver::OnLaunchWithNotificationSettingsCallback() {
  PushReceiverLog().Debug("Received launch game with notification settings first!");
  // The message's text is not passed on: its arrival is the whole signal.
  if (launchWithNotificationSettings) launchWithNotificationSettings();
}

}  // namespace plugins
