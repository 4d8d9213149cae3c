#pragma once

// The device service of a Linux desktop. It takes its facts through the device-information
// manager when it is made (the system facts, the common facts, then the advertising facts
// through their callback, which may come later on another thread); a provider that fails leaves
// its record empty with one Error line, so the service is made whatever the platform replies.
// Kept from the desktop's own facts: the type stays None (a development host without a store),
// the locale keeps its full form, and the system, device and model names are the machine's.
// The standalone providers are fed from: the system from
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

#include <memory>
#include <mutex>

#include "core/app/service.h"
#include "plugins/device/device_info.h"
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
  DeviceService(const LinuxDeviceFacts& facts, std::string versionCode,
                const std::filesystem::path& dataFolder);
  // Over a manager of the caller's; `facts` give only what the desktop keeps of its own.
  DeviceService(LinuxDeviceFacts facts, const IDeviceInfoManager& manager);

  // What the standalone providers read of the engine on this desktop.
  static DeviceEngineFacts EngineFactsOf(const LinuxDeviceFacts& facts, std::string versionCode,
                                         const std::filesystem::path& dataFolder,
                                         std::string uniqueId);

  std::string ApiLevel() const override { return _common.ApiLevel; }
  std::string VersionCode() const override { return _common.ClientVersion; }
  std::string DeviceDataFolder() const override { return _common.DataFolder; }
  plugins::DeviceType DeviceType() const override { return plugins::DeviceType::None; }
  PlatformId GetPlatformIdFromDeviceOs() const override { return PlatformIdOf(DeviceType()); }
  std::optional<std::string> DeviceLocale() const override { return _facts.locale; }
  std::string OperatingSystem() const override { return _facts.operatingSystem; }
  std::string OSVersion() const override { return _common.OSVersion; }
  std::string Device() const override { return _facts.device; }
  std::string DeviceCodeName() const override { return _common.CodeName; }
  std::string BundleIdentifier() const override { return _common.BundleIdentifier; }
  std::string ModelAndProduct() const override { return _facts.modelAndProduct; }
  std::string IncrementalVersion() const override { return _common.IncrementalClientVersion; }
  std::string AndroidId() const override { return Advertisement().AndroidId; }
  std::string AdvertiserIdentifier() const override { return Advertisement().AdvertiserIdentifier; }
  std::string VendorIdentifier() const override { return Advertisement().VendorIdentifier; }
  int32_t CoresCount() const override { return _system.CoresCount; }
  std::string CpuName() const override { return _system.CpuName; }
  std::string GpuName() const override { return _system.GpuName; }
  int32_t GpuMemory() const override { return _system.GpuMemory; }
  int32_t DeviceMemory() const override { return _system.DeviceMemory; }
  std::string DeviceUniqueIdentifier() const override {
    return Advertisement().DeviceUniqueIdentifier;
  }
  std::string UserAgent() const override { return Advertisement().UserAgent; }
  int32_t ScreenPixelsX() const override { return _system.ScreenWidth; }
  int32_t ScreenPixelsY() const override { return _system.ScreenHeight; }
  float DPIX() const override { return _system.Xdpi; }
  float DPIY() const override { return _system.Ydpi; }
  std::string InstallerPackageName() const override { return Advertisement().InstallerPackageName; }
  // The advertising record's status when present and not negative.
  std::optional<plugins::AttStatus> AttStatus() const override;

 private:
  // The kept identifier, or a new one kept now; empty (with a warning) when the folder refuses.
  static std::string KeptUniqueId(const std::filesystem::path& dataFolder);

  DeviceService(const LinuxDeviceFacts& facts, std::string versionCode,
                const std::filesystem::path& dataFolder, std::string uniqueId);
  DeviceAdvertisementInfo Advertisement() const;

  const LinuxDeviceFacts _facts;
  DeviceSystemInfo _system;
  DeviceCommonInfo _common;
  // The advertising facts: one snapshot, written by the provider's callback (possibly later, on
  // another thread, possibly after the service is gone) and read by the getters.
  struct AdvertisementSnapshot {
    std::mutex lock;
    DeviceAdvertisementInfo info;
  };
  std::shared_ptr<AdvertisementSnapshot> _advertisement = std::make_shared<AdvertisementSnapshot>();
};

}  // namespace plugins
