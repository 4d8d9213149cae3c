/*
 * Turns a pick into Java calls whose answers come back later as behaviour events. A pick stores
 * its callbacks, asks Java whether the permissions are held, and opens the chooser at once or when
 * the permission event grants it; the chosen path then arrives through the image event. The
 * success and hard-denial callbacks have one slot each, so a new pick replaces those of the pick
 * before. Without a Java runtime, a picker that fails each pick takes its place.
 */
#include "plugins/helpdesk/image_picker.h"

#include <exception>
#include <utility>

#include "base/format.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"
#include "platform/java/java_runtime.h"
#include "plugins/android_utils/main_thread_guard.h"

namespace plugins {
namespace {

logging::ILog& PickerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<AndroidImagePicker>();
  return log;
}

// The class is bound for each call, so that a handle never outlives the runtime it came from.
template <class T = void>
T CallHelper(std::string_view method, const platform::java::JavaArgs& args = {}) {
  const platform::java::JavaClass helper(AndroidImagePicker::kJavaClassName);
  return Android::MainThreadJavaExtension::CheckMainThread(helper).CallStatic<T>(method, args);
}

}  // namespace

std::shared_ptr<IImagePicker> DeviceImagePicker::For(
    const std::shared_ptr<ZendeskBehaviour>& behaviour) {
  if (platform::java::IJavaRuntime::Current().IsAvailable()) {
    return std::make_shared<AndroidImagePicker>(behaviour);
  }
  return std::make_shared<NoChooserImagePicker>();
}

AndroidImagePicker::AndroidImagePicker(std::shared_ptr<ZendeskBehaviour> behaviour)
    : _behaviour(std::move(behaviour)) {
  if (!_behaviour) throw base::ArgumentNullException("behaviour");
  // The picker lives as long as the behaviour's subscriptions (until Unload or its end).
  _imageSubscription = _behaviour->ImagePathSelected.Subscribe(
      [this](const std::string& path) { OnImagePathSelected(path); });
  // Both handlers capture a raw `this`, so they must be gone before the picker is; the destructor
  // sees to that through Unload.
  _permissionSubscription = _behaviour->ConfirmPermissionReceived.Subscribe(
      [this](const std::string& json) { OnConfirmPermissionReceived(json); });
  // Comes after both subscriptions, so that a message sent to this object name already finds its
  // handlers.
  CallHelper("Init", platform::java::ArgsOf(_behaviour->Name()));
}

AndroidImagePicker::~AndroidImagePicker() { Unload(); }

// Can run twice, as with an explicit call followed by the destructor: the ids are reset, so the
// second run finds nothing to remove.
void AndroidImagePicker::Unload() {
  if (_imageSubscription) _behaviour->ImagePathSelected.Unsubscribe(*_imageSubscription);
  if (_permissionSubscription) {
    _behaviour->ConfirmPermissionReceived.Unsubscribe(*_permissionSubscription);
  }
  _imageSubscription.reset();
  _permissionSubscription.reset();
}

void AndroidImagePicker::PickImage(std::function<void(const std::string& path)> successCallback,
                                   std::function<void()> errorCallback,
                                   std::function<void()> onPermissionDeniedHard) {
  // Stored before the permission check, because with permissions held the chooser is opened within
  // this very call.
  _successCallback = std::move(successCallback);
  _onPermissionDeniedHard = std::move(onPermissionDeniedHard);
  RequestPermissionIfNeeded([] { CallHelper("AttachImage"); }, std::move(errorCallback));
}

void AndroidImagePicker::OnImagePathSelected(const std::string& path) {
  if (_successCallback) _successCallback(path);
}

void AndroidImagePicker::OnConfirmPermissionReceived(const std::optional<std::string>& json) {
  PickerLog().Info("OnConfirmPermissionReceived [data=" + json.value_or("<NULL>") + "]");
  if (!json) {
    PickerLog().Error("OnConfirmPermissionReceived error. Json data is null");
    if (_permissionsCallback) _permissionsCallback(false);
    return;
  }
  std::optional<ConfirmPermissionsData> data;
  std::exception_ptr failure;  // a text that is no JSON counts as a refusal
  try {
    // {"granted": true} leads to _permissionsCallback(true), which opens the chooser; a JSON null
    // leaves `data` empty without throwing, so `failure` stays null in the log call below.
    data = json::FromJsonStr<ConfirmPermissionsData>(*json);
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (!data) {
    PickerLog().Error("OnConfirmPermissionReceived error. Can't parse data", failure);
    if (_permissionsCallback) _permissionsCallback(false);
    return;
  }
  if (_permissionsCallback) _permissionsCallback(data->Granted);
}

void AndroidImagePicker::RequestPermissionIfNeeded(std::function<void()> successCallback,
                                                   std::function<void()> errorCallback) {
  if (CallHelper<bool>("HasPermissions")) {
    if (successCallback) successCallback();
  } else {
    // The answer comes as a later message, so both roads are kept in one callback, set before the
    // request goes out.
    _permissionsCallback = [successCallback = std::move(successCallback),
                            errorCallback = std::move(errorCallback)](bool granted) {
      if (granted) {
        if (successCallback) successCallback();
      } else if (errorCallback) {
        errorCallback();
      }
    };
    CallHelper("RequestPermissions");
  }
  // Asked on both roads, whether or not a request was needed. The hard-denial callback comes in
  // addition to the error callback, not instead of it.
  const bool deniedHard = CallHelper<bool>("PermissionDeniedHard");
  PickerLog().Info(
      base::Format("Requested permissions is denied hard {0}", deniedHard ? "True" : "False"));
  if (deniedHard && _onPermissionDeniedHard) _onPermissionDeniedHard();
}

void NoChooserImagePicker::PickImage(std::function<void(const std::string& path)> /*success*/,
                                     std::function<void()> errorCallback,
                                     std::function<void()> /*onPermissionDeniedHard*/) {
  if (errorCallback) errorCallback();
}

}  // namespace plugins
