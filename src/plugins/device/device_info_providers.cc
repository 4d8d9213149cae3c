#include "plugins/device/device_info_providers.h"

#include <optional>
#include <type_traits>
#include <utility>

#include "base/format.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/engine/console.h"
#include "platform/java/java_runtime.h"

namespace plugins {
namespace {

// `fetch` of a provider class with one object argument; every handle is released before a
// failure reaches the caller.
std::string FetchReply(const char* className, const platform::java::JavaObject& argument) {
  const platform::java::JavaClass provider(className);
  return provider.CallStatic<std::string>("fetch", platform::java::ArgsOf(argument.Arg()));
}

std::string FetchWithApplicationContext(const char* className) {
  const platform::java::CurrentActivity activity;
  const platform::java::JavaObject context = activity.ApplicationContext();
  return FetchReply(className, context);
}

template <class TDto>
TDto ReadReply(const std::string& reply) {
  auto dto = json::FromJsonStr<TDto>(reply);
  if constexpr (std::is_same_v<decltype(dto), TDto>) {
    return dto;
  } else {
    return dto ? *dto : TDto();  // a "null" reply reads as a record of defaults
  }
}

DeviceType TypeOfSystemFamily(std::string_view family) {
  if (family == "MacOSX") return DeviceType::Mac;
  if (family == "Windows") return DeviceType::Windows;
  if (family == "Linux") return DeviceType::Linux;
  return DeviceType::Other;
}

// The engine's eight facts shared by every system provider.
DeviceSystemInfo EngineSystemInfo(const DeviceEngineFacts& engine) {
  DeviceSystemInfo info;
  info.CoresCount = engine.coresCount;
  info.CpuName = engine.cpuName;
  info.GpuName = engine.gpuName;
  info.GpuVendorName = engine.gpuVendorName;
  info.GpuMemory = engine.gpuMemory;
  info.DeviceMemory = engine.deviceMemory;
  info.ScreenHeight = engine.screenHeight;
  info.ScreenWidth = engine.screenWidth;
  return info;
}

}  // namespace

std::string DeviceCommonInfoProviderAndroid::GetFullLocaleName(std::string_view locale) {
  std::string name(locale);
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  return name;
}

std::string DeviceCommonInfoProviderAndroid::GetLocaleName(std::string_view locale,
                                                           std::string_view currentCultureName) {
  std::string name = GetFullLocaleName(locale);
  if (std::optional<std::string> language = DeviceCultures::TwoLetterLanguageOf(name)) {
    return *std::move(language);
  }
  return currentCultureName.empty() ? name : std::string(currentCultureName);
}

std::string DeviceCommonInfoProviderAndroid::GetDataFolder(std::string_view persistentDataPath,
                                                           std::string_view applicationIdentifier) {
  if (!persistentDataPath.empty()) return std::string(persistentDataPath);
  return base::Format("/data/data/{0}/files", applicationIdentifier);
}

DeviceCommonInfo DeviceCommonInfoProviderAndroid::Fetch() const {
  const auto dto = ReadReply<DeviceCommonDto>(FetchWithApplicationContext(kClassName));
  DeviceCommonInfo info;
  info.Type = DeviceType::Android;
  info.FullName = dto.FriendlyName;
  info.CodeName = dto.CodeName;
  info.Locale = GetLocaleName(dto.Locale, _engine.currentCultureName);
  info.FullLocale = GetFullLocaleName(dto.Locale);
  info.OSVersion = dto.OSVersion;
  info.BundleIdentifier = _engine.applicationIdentifier;
  info.ClientVersion = _engine.applicationVersion;
  info.IncrementalClientVersion = dto.BuildVersion;
  info.DataFolder = GetDataFolder(_engine.persistentDataPath, _engine.applicationIdentifier);
  info.ApiLevel = dto.ApiLevel;
  info.ModelAndProduct = dto.ModelAndProduct;
  return info;
}

DeviceSystemInfo DeviceSystemInfoProviderAndroid::Fetch() const {
  std::string reply;
  {
    const platform::java::CurrentActivity activity;
    reply = FetchReply(kClassName, activity.Object());
  }
  DeviceSystemInfo info = EngineSystemInfo(_engine);
  if (reply.empty()) {
    static logging::ILog& log = logging::LogManager::GetLogger<DeviceSystemInfoProviderAndroid>();
    log.Error("serializedInfo can not be null");
    info.Xdpi = -1.0f;
    info.Ydpi = -1.0f;
    return info;
  }
  const auto dto = ReadReply<DeviceSystemInfoDto>(reply);
  info.AvailableMemoryInBytes = dto.AvailableMemory;
  info.Xdpi = dto.Xdpi;
  info.Ydpi = dto.Ydpi;
  return info;
}

void DeviceAdvertisementInfoProviderAndroid::Fetch(Callback callback) const {
  const auto dto = ReadReply<DeviceAdvertisementDto>(FetchWithApplicationContext(kClassName));
  DeviceAdvertisementInfo info;
  info.DeviceUniqueIdentifier = _engine.deviceUniqueIdentifier;
  info.UserAgent = dto.UserAgent;
  info.AndroidId = dto.AndroidId;
  info.InstallerPackageName = dto.InstallerPackageName;
  auto answered = [info = std::move(info),
                   callback = std::move(callback)](AdvertisingIdAnswer answer) mutable {
    if (!answer.error.empty()) {
      platform::engine::Console::Error(std::string(kAdvertisingIdFailed) + answer.error);
    }
    info.AdvertiserIdentifier = std::move(answer.identifier);
    if (callback) callback(info);
  };
  if (_engine.requestAdvertisingIdentifier) {
    _engine.requestAdvertisingIdentifier(std::move(answered));
  } else {
    answered(AdvertisingIdAnswer{});
  }
}

DeviceCommonInfo DeviceCommonInfoProviderStandalone::Fetch() const {
  DeviceCommonInfo info;
  info.Type = TypeOfSystemFamily(_engine.operatingSystemFamily);
  info.Locale = DeviceCultures::LanguageOfEnglishName(_engine.systemLanguage)
                    .value_or(std::string(DeviceCultures::kInvariantLanguage));
  info.FullLocale = info.Locale;
  info.OSVersion = _engine.operatingSystemVersion;
  info.BundleIdentifier = _engine.applicationIdentifier;
  info.ClientVersion = _engine.applicationVersion;
  info.DataFolder = _engine.persistentDataPath;
  return info;
}

DeviceSystemInfo DeviceSystemInfoProviderStandalone::Fetch() const {
  DriveInfoExtensions::GetDriveInfo(_engine.persistentDataPath);
  DeviceSystemInfo info = EngineSystemInfo(_engine);
  info.AvailableMemoryInBytes = -1;
  return info;
}

void DeviceAdvertisementInfoProviderStandalone::Fetch(Callback callback) const {
  if (!callback) return;
  DeviceAdvertisementInfo info;
  info.DeviceUniqueIdentifier = _engine.deviceUniqueIdentifier;
  callback(info);
}

void DriveInfoExtensions::GetDriveInfo(std::string_view path) {
  static logging::ILog& log = logging::LogManager::GetLogger("DriveInfoExtensions");
  if (path.empty()) {
    log.Error("Path can not be null or empty");
  } else if (path.front() != '/') {
    log.Error("Path Root can not be null or empty");
  }
}

}  // namespace plugins
