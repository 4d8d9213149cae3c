#pragma once

// The help desk's image picker: a pick asks for the permissions first, then the device's chooser
// answers with a file path. On Android it goes through the maker's support class
// (com.velmora.supportnativehelper.SupportNativeHelper), which answers with the behaviour's
// "AttachImage" and "OnConfirmPermission" messages; every Java call checks the main thread.
// Where no Java side exists the picker of this device holds the permission and has no chooser:
// each pick ends on the error road. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/event_handlers.h"
#include "json/record.h"
#include "plugins/helpdesk/zendesk_behaviour.h"

namespace plugins {

class IImagePicker {
 public:
  virtual ~IImagePicker() = default;
  virtual void PickImage(std::function<void(const std::string& path)> successCallback,
                         std::function<void()> errorCallback,
                         std::function<void()> onPermissionDeniedHard) = 0;
  virtual void Unload() = 0;
};

class DeviceImagePicker {
 public:
  DeviceImagePicker() = delete;
  // An AndroidImagePicker where a Java side exists, else a NoChooserImagePicker.
  static std::shared_ptr<IImagePicker> For(const std::shared_ptr<ZendeskBehaviour>& behaviour);
};

// A permission answer: {"granted": true}.
struct ConfirmPermissionsData {
  bool Granted = false;

  JSON_RECORD(ConfirmPermissionsData, JF(Granted, "granted"));
};

class AndroidImagePicker final : public IImagePicker {
 public:
  static constexpr const char* kJavaClassName =
      "com.velmora.supportnativehelper.SupportNativeHelper";

  // Subscribes to the behaviour's image and permission messages and registers its object's
  // name with the Java class ("Init").
  explicit AndroidImagePicker(std::shared_ptr<ZendeskBehaviour> behaviour);
  ~AndroidImagePicker() override;

  void PickImage(std::function<void(const std::string& path)> successCallback,
                 std::function<void()> errorCallback,
                 std::function<void()> onPermissionDeniedHard) override;
  // Removes the two subscriptions; nothing in Java.
  void Unload() override;

  void OnImagePathSelected(const std::string& path);
  // An answer that is not a JSON record (its null included, or no JSON at all) is a refusal.
  void OnConfirmPermissionReceived(const std::optional<std::string>& json);

 private:
  void RequestPermissionIfNeeded(std::function<void()> successCallback,
                                 std::function<void()> errorCallback);

  std::function<void(const std::string&)> _successCallback;
  std::function<void(bool)> _permissionsCallback;
  std::function<void()> _onPermissionDeniedHard;
  std::shared_ptr<ZendeskBehaviour> _behaviour;
  std::optional<base::HandlerId> _imageSubscription;
  std::optional<base::HandlerId> _permissionSubscription;
};

// The picker where no Java side exists: the permission is held, and without a chooser each pick
// answers on the error road.
class NoChooserImagePicker final : public IImagePicker {
 public:
  void PickImage(std::function<void(const std::string& path)> successCallback,
                 std::function<void()> errorCallback,
                 std::function<void()> onPermissionDeniedHard) override;
  void Unload() override {}
};

}  // namespace plugins
