#pragma once

// Facts about the device the client runs on.

#include <optional>
#include <string>

namespace plugins {

class IDeviceService {
 public:
  virtual ~IDeviceService() = default;
  // The device's locale as the platform reports it ("de-DE"); none when it reports none.
  virtual std::optional<std::string> DeviceLocale() const = 0;
  // The operating system's API level as text, as the platform reports it.
  virtual std::string ApiLevel() const = 0;
  // The installed build's version code as text, as the platform reports it.
  virtual std::string VersionCode() const = 0;
  // The folder where the client keeps its own files (caches), filled at start-up; no trailing
  // separator is needed.
  virtual std::string DeviceDataFolder() const = 0;
};

}  // namespace plugins
