#pragma once

// The facts about the device that the device service keeps: three records, the JSON replies the
// phone's Java classes give for them, and the providers behind one manager. On the phone the
// providers combine the engine's facts with the replies of com.velmora.device.info.*; on a
// desktop the standalone providers serve the engine's and the system's facts alone.
//
// The manager and its providers hold no state: each Fetch asks again, on the caller's thread.
// The advertising callback may come later, on the thread the platform answers on.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"
#include "plugins/device/device_service.h"

namespace plugins {

struct DeviceCommonInfo {
  plugins::DeviceType Type = plugins::DeviceType::None;
  std::string FullName;
  std::string CodeName;
  std::string Locale;      // two-letter language
  std::string FullLocale;  // the parts joined by "-"
  std::string OSVersion;
  std::string BundleIdentifier;
  std::string ClientVersion;
  std::string IncrementalClientVersion;
  std::string DataFolder;
  std::string ApiLevel;
  std::string ModelAndProduct;

  friend bool operator==(const DeviceCommonInfo&, const DeviceCommonInfo&) = default;
};

struct DeviceSystemInfo {
  int32_t CoresCount = 0;
  std::string CpuName;
  std::string GpuName;
  std::string GpuVendorName;
  int32_t GpuMemory = 0;     // megabytes
  int32_t DeviceMemory = 0;  // megabytes
  int64_t AvailableMemoryInBytes = -1;
  int32_t ScreenHeight = 0;
  int32_t ScreenWidth = 0;
  float Xdpi = 0;
  float Ydpi = 0;

  friend bool operator==(const DeviceSystemInfo&, const DeviceSystemInfo&) = default;
};

struct DeviceAdvertisementInfo {
  std::string AdvertiserIdentifier;
  std::string DeviceUniqueIdentifier;
  std::string UserAgent;
  std::string AndroidId;
  std::string InstallerPackageName;
  std::string VendorIdentifier;
  std::optional<int32_t> TrackingAuthorizationStatus;

  friend bool operator==(const DeviceAdvertisementInfo&, const DeviceAdvertisementInfo&) = default;
};

struct DeviceCommonDto {
  std::string FriendlyName;
  std::string CodeName;
  std::string Locale;  // parts joined by "_" or "-"
  std::string OSVersion;
  std::string BuildVersion;
  std::string ApiLevel;
  std::string ModelAndProduct;
  JSON_RECORD(DeviceCommonDto, JF(FriendlyName, "fn"), JF(CodeName, "cn"), JF(Locale, "l"),
              JF(OSVersion, "osv"), JF(BuildVersion, "bv"), JF(ApiLevel, "al"),
              JF(ModelAndProduct, "mp"));
};

struct DeviceSystemInfoDto {
  float Xdpi = 0;
  float Ydpi = 0;
  int64_t AvailableMemory = 0;
  JSON_RECORD(DeviceSystemInfoDto, JF(Xdpi, "xd"), JF(Ydpi, "yd"), JF(AvailableMemory, "am"));
};

struct DeviceAdvertisementDto {
  std::string UserAgent;
  std::string AndroidId;
  std::string InstallerPackageName;
  JSON_RECORD(DeviceAdvertisementDto, JF(UserAgent, "ua"), JF(AndroidId, "an"),
              JF(InstallerPackageName, "ip"));
};

// The platform's answer to the advertising-identifier request.
struct AdvertisingIdAnswer {
  std::string identifier;
  bool trackingEnabled = false;
  std::string error;
};

// What the engine knows of the device and the application, read once by whoever makes the
// providers.
struct DeviceEngineFacts {
  std::string applicationIdentifier;
  std::string applicationVersion;
  std::string persistentDataPath;
  std::string deviceUniqueIdentifier;
  std::string operatingSystemFamily;  // "Linux", "Windows", "MacOSX", anything else
  std::string operatingSystemVersion;
  std::string systemLanguage;      // the language's English name ("German"), empty when unknown
  std::string currentCultureName;  // "de-DE"; empty for the invariant culture
  int32_t coresCount = 0;
  std::string cpuName;
  std::string gpuName;
  std::string gpuVendorName;
  int32_t gpuMemory = 0;
  int32_t deviceMemory = 0;
  int32_t screenHeight = 0;
  int32_t screenWidth = 0;
  // Asks the platform for the advertising identifier; the answer comes once, later or at once.
  // Empty where the platform has none: the answer is then an empty identifier at once.
  std::function<void(std::function<void(AdvertisingIdAnswer)>)> requestAdvertisingIdentifier;
};

class IDeviceCommonInfoProvider {
 public:
  virtual ~IDeviceCommonInfoProvider() = default;
  virtual DeviceCommonInfo Fetch() const = 0;
};

class IDeviceSystemInfoProvider {
 public:
  virtual ~IDeviceSystemInfoProvider() = default;
  virtual DeviceSystemInfo Fetch() const = 0;
};

class IDeviceAdvertisementInfoProvider {
 public:
  using Callback = std::function<void(const DeviceAdvertisementInfo&)>;
  virtual ~IDeviceAdvertisementInfoProvider() = default;
  // Delivers one record to `callback`, later or at once.
  virtual void Fetch(Callback callback) const = 0;
};

class IDeviceInfoManager {
 public:
  virtual ~IDeviceInfoManager() = default;
  virtual const IDeviceCommonInfoProvider& Common() const = 0;
  virtual const IDeviceAdvertisementInfoProvider& Advertisement() const = 0;
  virtual const IDeviceSystemInfoProvider& System() const = 0;
};

class DeviceInfoManager final : public IDeviceInfoManager {
 public:
  // The three phone providers.
  explicit DeviceInfoManager(const DeviceEngineFacts& engine);
  DeviceInfoManager(std::unique_ptr<IDeviceCommonInfoProvider> common,
                    std::unique_ptr<IDeviceAdvertisementInfoProvider> advertisement,
                    std::unique_ptr<IDeviceSystemInfoProvider> system);
  // The three standalone providers of a desktop.
  static std::unique_ptr<DeviceInfoManager> Standalone(const DeviceEngineFacts& engine);

  const IDeviceCommonInfoProvider& Common() const override { return *_common; }
  const IDeviceAdvertisementInfoProvider& Advertisement() const override { return *_advertisement; }
  const IDeviceSystemInfoProvider& System() const override { return *_system; }

 private:
  std::unique_ptr<IDeviceCommonInfoProvider> _common;
  std::unique_ptr<IDeviceAdvertisementInfoProvider> _advertisement;
  std::unique_ptr<IDeviceSystemInfoProvider> _system;
};

// The culture names the providers read: a name is one of a known language (ISO 639-1), then
// optionally a four-letter script and a region of two letters or three digits, joined by "-".
namespace DeviceCultures {
// The two-letter language of the culture named `name`; none when no culture has that name.
std::optional<std::string> TwoLetterLanguageOf(std::string_view name);
// The two-letter language whose English name is `englishName` ("German" → "de"); none when no
// language has it.
std::optional<std::string> LanguageOfEnglishName(std::string_view englishName);
// The English name of a two-letter language ("de" → "German"); empty for an unknown one.
std::string EnglishNameOf(std::string_view language);
// The invariant culture's two-letter language.
inline constexpr std::string_view kInvariantLanguage = "iv";
}  // namespace DeviceCultures

}  // namespace plugins
