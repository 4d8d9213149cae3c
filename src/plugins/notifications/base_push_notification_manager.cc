/*
 * Connects the platform's push messages to the game's callbacks and events. Initialize finds or
 * makes the receiver object once, hooks up its callbacks, then lets the subclass start the
 * platform; permission and launch messages come back through the receiver and are raised as
 * events. The Android half makes static Java calls and hands over the receiver's name at the
 * start.
 */
#include "plugins/notifications/base_push_notification_manager.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/java/java_runtime.h"

namespace plugins {
namespace {

logging::ILog& PushManagerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<BasePushNotificationManager>();
  return log;
}

}  // namespace

void BasePushNotificationManager::Initialize(TokenReceived tokenReceived,
                                             NotificationReceived notificationReceived,
                                             NotificationReceived notificationReceivedWhileInGame) {
  // Once a call has succeeded here, later ones drop their arguments and just start the platform
  // again. _receiver is set last, so a throw on the way leaves it null and the next call tries
  // anew.
  if (!_receiver) {
    auto* host = platform::engine::Host::Current();
    if (host == nullptr) throw base::InvalidOperationException("No engine host is alive.");
    auto object = host->FindObject(kReceiverName);
    if (object) {
      PushManagerLog().WarnFormat("{0} already exists: it is used", kReceiverName);
    } else {
      object = host->CreateObject(kReceiverName);
    }
    host->AddObject(object);  // kept across scene loads
    auto receiver = object->GetComponent<PushNotificationsReceiver>();
    if (receiver) {
      PushManagerLog().Warn("PushNotificationsReceiver has already been created.");
    } else {
      receiver = object->AddComponent<PushNotificationsReceiver>();
    }
    // A component found on an existing object has its earlier callbacks replaced here. They are
    // all set before PlatformStart, so a message that the start brings finds them in place.
    receiver->Initialize(std::move(tokenReceived), std::move(notificationReceived),
                         std::move(notificationReceivedWhileInGame));
    receiver->permissionsUpdated = [this](const std::string& json) {
      OnPermissionsUpdatedJson(json);
    };
    receiver->launchWithNotificationSettings = [this] {
      _launchWithNotificationSettingsReceived.Raise();
    };
    _receiver = std::move(receiver);
  }
  PlatformStart();
}

void BasePushNotificationManager::OnPermissionsUpdatedJson(const std::string& json) {
  std::optional<PermissionsDto> permissions;
  try {
    permissions = json::FromJsonStr<PermissionsDto>(json);
  } catch (const std::exception&) {
    PushManagerLog().Error("OnPermissionsFetchedCallback could not read its message",
                           std::current_exception());
    return;
  }
  // {"p":1} raises Authorized. A message that parses to no value raises Unknown, while one that
  // fails to parse raises nothing.
  _permissionsUpdated.Raise(permissions ? permissions->Permissions
                                        : NotificationPermissions::Unknown);
}

void AndroidPushNotificationManager::RegisterForNotifications() {
  platform::engine::Console::Log(
      "AndroidPushNotificationManager: you don't need any registration for notification on "
      "Android");
}

bool AndroidPushNotificationManager::IsRegisteredForNotifications() const {
  const platform::java::JavaClass api(kClassName);
  return api.CallStatic<bool>("isRegisteredForNotifications");
}

void AndroidPushNotificationManager::PlatformStart() {
  const platform::java::JavaClass api(kClassName);
  // This must stay the name under which Initialize finds or creates the object.
  api.CallStatic("init", platform::java::ArgsOf(std::string(kReceiverName)));
}

}  // namespace plugins
