#pragma once

// A device service reporting the API level text and the data folder the test gives, and the
// facts a test sets in `facts`.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "plugins/device/device_service.h"

namespace test_support {

class FakeDeviceService : public plugins::IDeviceService {
 public:
  struct Facts {
    plugins::DeviceType deviceType = plugins::DeviceType::Linux;
    plugins::PlatformId platformId = plugins::PlatformId::Unknown;
    std::optional<std::string> locale;
    std::string operatingSystem;
    std::string osVersion;
    std::string device;
    std::string deviceCodeName;
    std::string bundleIdentifier;
    std::string modelAndProduct;
    std::string incrementalVersion;
    std::string androidId;
    std::string advertiserIdentifier;
    std::string vendorIdentifier;
    int32_t coresCount = 0;
    std::string cpuName;
    std::string gpuName;
    int32_t gpuMemory = 0;
    int32_t deviceMemory = 0;
    std::string deviceUniqueIdentifier;
    std::string userAgent;
    int32_t screenPixelsX = 0;
    int32_t screenPixelsY = 0;
    float dpiX = 0;
    float dpiY = 0;
    std::string installerPackageName;
    std::optional<plugins::AttStatus> attStatus;
  };

  explicit FakeDeviceService(std::string apiLevel = {}, std::string dataFolder = {})
      : _apiLevel(std::move(apiLevel)), _dataFolder(std::move(dataFolder)) {}
  std::string ApiLevel() const override { return _apiLevel; }
  std::string DeviceDataFolder() const override { return _dataFolder; }
  std::string VersionCode() const override { return versionCode; }

  plugins::DeviceType DeviceType() const override { return facts.deviceType; }
  plugins::PlatformId GetPlatformIdFromDeviceOs() const override { return facts.platformId; }
  std::optional<std::string> DeviceLocale() const override { return facts.locale; }
  std::string OperatingSystem() const override { return facts.operatingSystem; }
  std::string OSVersion() const override { return facts.osVersion; }
  std::string Device() const override { return facts.device; }
  std::string DeviceCodeName() const override { return facts.deviceCodeName; }
  std::string BundleIdentifier() const override { return facts.bundleIdentifier; }
  std::string ModelAndProduct() const override { return facts.modelAndProduct; }
  std::string IncrementalVersion() const override { return facts.incrementalVersion; }
  std::string AndroidId() const override { return facts.androidId; }
  std::string AdvertiserIdentifier() const override { return facts.advertiserIdentifier; }
  std::string VendorIdentifier() const override { return facts.vendorIdentifier; }
  int32_t CoresCount() const override { return facts.coresCount; }
  std::string CpuName() const override { return facts.cpuName; }
  std::string GpuName() const override { return facts.gpuName; }
  int32_t GpuMemory() const override { return facts.gpuMemory; }
  int32_t DeviceMemory() const override { return facts.deviceMemory; }
  std::string DeviceUniqueIdentifier() const override { return facts.deviceUniqueIdentifier; }
  std::string UserAgent() const override { return facts.userAgent; }
  int32_t ScreenPixelsX() const override { return facts.screenPixelsX; }
  int32_t ScreenPixelsY() const override { return facts.screenPixelsY; }
  float DPIX() const override { return facts.dpiX; }
  float DPIY() const override { return facts.dpiY; }
  std::string InstallerPackageName() const override { return facts.installerPackageName; }
  std::optional<plugins::AttStatus> AttStatus() const override { return facts.attStatus; }

  std::string versionCode = "1";
  Facts facts;

 private:
  std::string _apiLevel;
  std::string _dataFolder;
};

}  // namespace test_support
