#pragma once

// The providers of the device facts: the phone's, over the Java classes
// com.velmora.device.info.* (static `fetch` of one argument, a JSON reply; no main-thread guard),
// and the standalone ones of a desktop. A Java failure or a malformed reply reaches the caller of
// Fetch after the call's handles are released; only the system provider goes on without a reply.

#include <string>
#include <string_view>
#include <utility>

#include "plugins/device/device_info.h"

namespace plugins {

class DeviceCommonInfoProviderAndroid final : public IDeviceCommonInfoProvider {
 public:
  static constexpr const char* kClassName = "com.velmora.device.info.CommonInfoProvider";

  explicit DeviceCommonInfoProviderAndroid(DeviceEngineFacts engine) : _engine(std::move(engine)) {}
  DeviceCommonInfo Fetch() const override;

  // The locale with every "_" replaced by "-".
  static std::string GetFullLocaleName(std::string_view locale);
  // The two-letter language of the culture the locale names; else the current culture's name,
  // or the locale with "-" when that name is empty.
  static std::string GetLocaleName(std::string_view locale, std::string_view currentCultureName);
  // The persistent data path; "/data/data/{0}/files" with the application id when it is empty.
  static std::string GetDataFolder(std::string_view persistentDataPath,
                                   std::string_view applicationIdentifier);

 private:
  DeviceEngineFacts _engine;
};

class DeviceSystemInfoProviderAndroid final : public IDeviceSystemInfoProvider {
 public:
  static constexpr const char* kClassName = "com.velmora.device.info.SystemInfoProvider";

  explicit DeviceSystemInfoProviderAndroid(DeviceEngineFacts engine) : _engine(std::move(engine)) {}
  // Without a reply (no text) it logs "serializedInfo can not be null" and reports -1 for the
  // available memory and both densities.
  DeviceSystemInfo Fetch() const override;

 private:
  DeviceEngineFacts _engine;
};

class DeviceAdvertisementInfoProviderAndroid final : public IDeviceAdvertisementInfoProvider {
 public:
  static constexpr const char* kClassName = "com.velmora.device.info.AdvertisementInfoProvider";
  static constexpr std::string_view kAdvertisingIdFailed =
      "Advertising identifier request failed: ";

  explicit DeviceAdvertisementInfoProviderAndroid(DeviceEngineFacts engine)
      : _engine(std::move(engine)) {}
  // The reply's facts, then the platform's advertising identifier: the callback gets the record
  // once the platform answers, also when the request failed (its error on the engine console).
  void Fetch(Callback callback) const override;

 private:
  DeviceEngineFacts _engine;
};

class DeviceCommonInfoProviderStandalone final : public IDeviceCommonInfoProvider {
 public:
  explicit DeviceCommonInfoProviderStandalone(DeviceEngineFacts engine)
      : _engine(std::move(engine)) {}
  DeviceCommonInfo Fetch() const override;

 private:
  DeviceEngineFacts _engine;
};

class DeviceSystemInfoProviderStandalone final : public IDeviceSystemInfoProvider {
 public:
  explicit DeviceSystemInfoProviderStandalone(DeviceEngineFacts engine)
      : _engine(std::move(engine)) {}
  DeviceSystemInfo Fetch() const override;

 private:
  DeviceEngineFacts _engine;
};

class DeviceAdvertisementInfoProviderStandalone final : public IDeviceAdvertisementInfoProvider {
 public:
  explicit DeviceAdvertisementInfoProviderStandalone(DeviceEngineFacts engine)
      : _engine(std::move(engine)) {}
  // At once, on the caller's thread: a record with only the device's unique id; nothing for an
  // empty callback.
  void Fetch(Callback callback) const override;

 private:
  DeviceEngineFacts _engine;
};

// The drive of a path, as far as a desktop tells it: nothing here, after the path's checks.
namespace DriveInfoExtensions {
// Logs "Path can not be null or empty" for an empty path, else "Path Root can not be null or
// empty" for a path without a root; gives no drive information in any case.
void GetDriveInfo(std::string_view path);
}  // namespace DriveInfoExtensions

}  // namespace plugins
