#pragma once

// Facts about the device the client runs on.

#include <cstdint>
#include <optional>
#include <string>

namespace plugins {

// The platform as the game server numbers it.
enum class PlatformId : int32_t {
  Unknown = 0,
  Web = 1,
  iOS = 2,
  Android = 3,
  Amazon = 4,
  Desktop = 5,
  WebGL = 6,
  FbGameroom = 7,
  OkApp = 8,
};

// The kind of device as the platform plugin reports it.
enum class DeviceType : int32_t {
  None = 0,
  IOS = 1,
  Android = 2,
  Windows = 3,
  Mac = 4,
  Linux = 5,
  Other = 6,
};

// The server's platform of a device type: phones as themselves, Windows and other devices as
// desktops, the rest (Mac and Linux included) unknown.
constexpr PlatformId PlatformIdOf(DeviceType type) {
  switch (type) {
    case DeviceType::IOS:
      return PlatformId::iOS;
    case DeviceType::Android:
      return PlatformId::Android;
    case DeviceType::Windows:
    case DeviceType::Other:
      return PlatformId::Desktop;
    case DeviceType::None:
    case DeviceType::Mac:
    case DeviceType::Linux:
      break;
  }
  return PlatformId::Unknown;
}

// The app-tracking authorisation state of the platforms that have one.
enum class AttStatus : int32_t {
  NonDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
};

class IDeviceService {
 public:
  virtual ~IDeviceService() = default;
  // The operating system's API level as text, as the platform reports it.
  virtual std::string ApiLevel() const = 0;
  // The installed build's version code as text, as the platform reports it.
  virtual std::string VersionCode() const = 0;
  // The folder where the client keeps its own files (caches), filled at start-up; no trailing
  // separator is needed.
  virtual std::string DeviceDataFolder() const = 0;

  // The facts the sign-in request describes the device with, read as the service stores them;
  // an empty text or 0 where the platform reports nothing.
  virtual plugins::DeviceType DeviceType() const = 0;
  // PlatformIdOf(DeviceType()).
  virtual PlatformId GetPlatformIdFromDeviceOs() const = 0;
  // The locale as the platform reports it ("de-DE"); none when it reports none.
  virtual std::optional<std::string> DeviceLocale() const = 0;
  virtual std::string OperatingSystem() const = 0;
  virtual std::string OSVersion() const = 0;
  virtual std::string Device() const = 0;
  virtual std::string DeviceCodeName() const = 0;
  virtual std::string BundleIdentifier() const = 0;
  virtual std::string ModelAndProduct() const = 0;
  virtual std::string IncrementalVersion() const = 0;
  virtual std::string AndroidId() const = 0;
  virtual std::string AdvertiserIdentifier() const = 0;
  virtual std::string VendorIdentifier() const = 0;
  virtual int32_t CoresCount() const = 0;
  virtual std::string CpuName() const = 0;
  virtual std::string GpuName() const = 0;
  virtual int32_t GpuMemory() const = 0;     // megabytes
  virtual int32_t DeviceMemory() const = 0;  // megabytes
  virtual std::string DeviceUniqueIdentifier() const = 0;
  virtual std::string UserAgent() const = 0;
  virtual int32_t ScreenPixelsX() const = 0;
  virtual int32_t ScreenPixelsY() const = 0;
  virtual float DPIX() const = 0;
  virtual float DPIY() const = 0;
  virtual std::string InstallerPackageName() const = 0;
  // None where the platform has no app-tracking authorisation.
  virtual std::optional<plugins::AttStatus> AttStatus() const = 0;
};

}  // namespace plugins
