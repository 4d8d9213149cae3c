#pragma once

// A device service reporting the API level text, the data folder and the locale the test gives.

#include <optional>
#include <string>
#include <utility>

#include "plugins/device/device_service.h"

namespace test_support {

class FakeDeviceService : public plugins::IDeviceService {
 public:
  explicit FakeDeviceService(std::string apiLevel = {}, std::string dataFolder = {})
      : _apiLevel(std::move(apiLevel)), _dataFolder(std::move(dataFolder)) {}
  std::optional<std::string> DeviceLocale() const override { return deviceLocale; }
  std::string ApiLevel() const override { return _apiLevel; }
  std::string DeviceDataFolder() const override { return _dataFolder; }
  std::string VersionCode() const override { return versionCode; }

  std::string versionCode = "1";
  std::optional<std::string> deviceLocale;

 private:
  std::string _apiLevel;
  std::string _dataFolder;
};

}  // namespace test_support
