#pragma once

// The device service of a Linux desktop. Its facts are fixed when it is made: the system from
// uname ("Linux <release> <machine>", the device "Linux <machine>", never the host name), the
// processor count and the first processor's model name, the machine's vendor and product name,
// the physical memory, the locale from LC_ALL, LC_MESSAGES or LANG (the first
// one set: "de_DE.UTF-8" reads "de-DE", "C" and "POSIX" none), the application's version and
// data folder from the engine. The device's unique identifier is a random id made on the first
// run and kept owner-only in the data folder (never the machine's id). What a desktop does not
// have (API level, identifiers of phones and advertisers, screen, graphics processor) is empty
// or 0. Any thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/service.h"
#include "plugins/device/device_service.h"

namespace plugins {

// The facts read from the system, for the service and its tests.
struct LinuxDeviceFacts {
  std::string operatingSystem;
  std::string osVersion;
  std::string device;
  std::string modelAndProduct;  // "<vendor> <product>" of the machine's firmware tables
  int32_t coresCount = 0;
  std::string cpuName;
  int32_t deviceMemory = 0;  // megabytes
  std::optional<std::string> locale;

  static LinuxDeviceFacts Read();
};

// The first "model name" of a /proc/cpuinfo text, trimmed; empty when it has none.
std::string CpuNameFromCpuInfo(std::string_view cpuInfo);

// The locale of the environment's locale variables as given ("de_DE.UTF-8", "en_US", "C"); none
// for a value without a language.
std::optional<std::string> LocaleFromEnvironment(const char* lcAll, const char* lcMessages,
                                                 const char* lang);

class DeviceService final : public core::Service, public IDeviceService {
 public:
  // The file in the data folder that keeps the device's unique identifier.
  static constexpr std::string_view kUniqueIdFileName = "device-id";

  // The system's facts, the engine's version and persistent data path.
  DeviceService();
  DeviceService(LinuxDeviceFacts facts, std::string versionCode, std::filesystem::path dataFolder);

  std::string ApiLevel() const override { return {}; }
  std::string VersionCode() const override { return _versionCode; }
  std::string DeviceDataFolder() const override { return _dataFolder.string(); }
  // A development host without a store: purchases take the store-less road.
  plugins::DeviceType DeviceType() const override { return plugins::DeviceType::None; }
  PlatformId GetPlatformIdFromDeviceOs() const override { return PlatformIdOf(DeviceType()); }
  std::optional<std::string> DeviceLocale() const override { return _facts.locale; }
  std::string OperatingSystem() const override { return _facts.operatingSystem; }
  std::string OSVersion() const override { return _facts.osVersion; }
  std::string Device() const override { return _facts.device; }
  std::string DeviceCodeName() const override { return {}; }
  std::string BundleIdentifier() const override { return {}; }
  std::string ModelAndProduct() const override { return _facts.modelAndProduct; }
  std::string IncrementalVersion() const override { return {}; }
  std::string AndroidId() const override { return {}; }
  std::string AdvertiserIdentifier() const override { return {}; }
  std::string VendorIdentifier() const override { return {}; }
  int32_t CoresCount() const override { return _facts.coresCount; }
  std::string CpuName() const override { return _facts.cpuName; }
  std::string GpuName() const override { return {}; }
  int32_t GpuMemory() const override { return 0; }
  int32_t DeviceMemory() const override { return _facts.deviceMemory; }
  std::string DeviceUniqueIdentifier() const override { return _uniqueId; }
  std::string UserAgent() const override { return {}; }
  int32_t ScreenPixelsX() const override { return 0; }
  int32_t ScreenPixelsY() const override { return 0; }
  float DPIX() const override { return 0; }
  float DPIY() const override { return 0; }
  std::string InstallerPackageName() const override { return {}; }
  std::optional<plugins::AttStatus> AttStatus() const override { return std::nullopt; }

 private:
  // The kept identifier, or a new one kept now; empty (with a warning) when the folder refuses.
  static std::string KeptUniqueId(const std::filesystem::path& dataFolder);

  const LinuxDeviceFacts _facts;
  const std::string _versionCode;
  const std::filesystem::path _dataFolder;
  const std::string _uniqueId;
};

}  // namespace plugins
