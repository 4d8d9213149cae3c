#include "plugins/device/linux_device_service.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/guid.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"

namespace plugins {
namespace {

logging::ILog& DeviceServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<DeviceService>();
  return log;
}

constexpr std::size_t kMaxIdBytes = 64;

constexpr std::size_t kMaxSystemTextBytes = 1 << 20;

// A text file of the kernel's (sizes under /proc and /sys read 0, so it is read to its end), cut
// at kMaxSystemTextBytes; empty when it cannot be read.
std::string ReadSystemText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text;
  std::istreambuf_iterator<char> it(in);
  for (const std::istreambuf_iterator<char> end; it != end && text.size() < kMaxSystemTextBytes;
       ++it) {
    text.push_back(*it);
  }
  return text;
}

std::string_view TrimmedSystemText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An id as this service makes it: a GUID in its lower-case "D" form, whole. Anything else ("null",
// an id cut short, a line added by hand) is no id of this device.
bool IsKeptId(std::string_view id) {
  const std::optional<base::Guid> guid = base::Guid::TryParse(id);
  return guid && guid->ToString() == id;
}

}  // namespace

std::string CpuNameFromCpuInfo(std::string_view cpuInfo) {
  constexpr std::string_view kKey = "model name";
  while (!cpuInfo.empty()) {
    const auto end = cpuInfo.find('\n');
    const std::string_view line = cpuInfo.substr(0, end);
    cpuInfo = end == std::string_view::npos ? std::string_view() : cpuInfo.substr(end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (TrimmedSystemText(line.substr(0, colon)) != kKey) continue;
    return std::string(TrimmedSystemText(line.substr(colon + 1)));
  }
  return {};
}

std::optional<std::string> LocaleFromEnvironment(const char* lcAll, const char* lcMessages,
                                                 const char* lang) {
  const char* value = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : lang;
  if (!IsSet(value)) return std::nullopt;
  std::string_view text(value);
  text = text.substr(0, text.find_first_of(".@"));  // "de_DE.UTF-8", "sr_RS@latin"
  const std::string_view language = text.substr(0, text.find('_'));
  if (language.size() < 2 || language.size() > 3) return std::nullopt;
  for (char c : language) {
    if (c < 'a' || c > 'z') return std::nullopt;  // "C", "POSIX"
  }
  std::string locale(language);
  if (language.size() < text.size()) {
    const std::string_view region = text.substr(language.size() + 1);
    if (region.empty()) return locale;
    for (char c : region) {
      if (!IsLetter(c) && !(c >= '0' && c <= '9')) return std::nullopt;
    }
    locale += "-";
    locale += region;
  }
  return locale;
}

LinuxDeviceFacts LinuxDeviceFacts::Read() {
  LinuxDeviceFacts facts;
  utsname names{};
  if (uname(&names) == 0) {
    facts.operatingSystem = std::string("Linux ") + names.release + " " + names.machine;
    facts.osVersion = names.release;
    facts.device = std::string("Linux ") + names.machine;
  }
  const std::string vendor(TrimmedSystemText(ReadSystemText("/sys/class/dmi/id/sys_vendor")));
  const std::string product(TrimmedSystemText(ReadSystemText("/sys/class/dmi/id/product_name")));
  facts.modelAndProduct =
      vendor.empty() || product.empty() ? vendor + product : vendor + " " + product;
  facts.coresCount = static_cast<int32_t>(std::thread::hardware_concurrency());
  facts.cpuName = CpuNameFromCpuInfo(ReadSystemText("/proc/cpuinfo"));
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    facts.deviceMemory =
        static_cast<int32_t>(static_cast<int64_t>(pages) * pageSize / (int64_t{1024} * 1024));
  }
  // Read while the process starts, before its threads.
  facts.locale = LocaleFromEnvironment(std::getenv("LC_ALL"),       // NOLINT(concurrency-mt-unsafe)
                                       std::getenv("LC_MESSAGES"),  // NOLINT(concurrency-mt-unsafe)
                                       std::getenv("LANG"));        // NOLINT(concurrency-mt-unsafe)
  return facts;
}

DeviceService::DeviceService()
    : DeviceService(LinuxDeviceFacts::Read(), platform::engine::Application::Version(),
                    platform::engine::Application::PersistentDataPath()) {}

DeviceService::DeviceService(const LinuxDeviceFacts& facts, std::string versionCode,
                             const std::filesystem::path& dataFolder)
    : DeviceService(facts, std::move(versionCode), dataFolder, KeptUniqueId(dataFolder)) {}

DeviceService::DeviceService(const LinuxDeviceFacts& facts, std::string versionCode,
                             const std::filesystem::path& dataFolder, std::string uniqueId)
    : DeviceService(facts, *DeviceInfoManager::Standalone(EngineFactsOf(
                               facts, std::move(versionCode), dataFolder, std::move(uniqueId)))) {}

DeviceService::DeviceService(LinuxDeviceFacts facts, const IDeviceInfoManager& manager)
    : _facts(std::move(facts)) {
  try {
    _system = manager.System().Fetch();
  } catch (...) {
    DeviceServiceLog().Error("The device's system facts could not be read",
                             std::current_exception());
  }
  try {
    _common = manager.Common().Fetch();
  } catch (...) {
    DeviceServiceLog().Error("The device's common facts could not be read",
                             std::current_exception());
  }
  try {
    manager.Advertisement().Fetch(
        [snapshot = std::weak_ptr(_advertisement)](const DeviceAdvertisementInfo& info) {
          if (const auto kept = snapshot.lock()) {
            const std::scoped_lock lock(kept->lock);
            kept->info = info;
          }
        });
  } catch (...) {
    DeviceServiceLog().Error("The device's advertising facts could not be read",
                             std::current_exception());
  }
}

DeviceEngineFacts DeviceService::EngineFactsOf(const LinuxDeviceFacts& facts,
                                               std::string versionCode,
                                               const std::filesystem::path& dataFolder,
                                               std::string uniqueId) {
  DeviceEngineFacts engine;
  engine.applicationIdentifier = platform::engine::Application::Identifier();
  engine.applicationVersion = std::move(versionCode);
  engine.persistentDataPath = dataFolder.string();
  engine.deviceUniqueIdentifier = std::move(uniqueId);
  engine.operatingSystemFamily = "Linux";
  engine.operatingSystemVersion = facts.osVersion;
  if (facts.locale) {
    engine.currentCultureName = *facts.locale;
    engine.systemLanguage = DeviceCultures::EnglishNameOf(
        std::string_view(*facts.locale).substr(0, std::string_view(*facts.locale).find('-')));
  }
  engine.coresCount = facts.coresCount;
  engine.cpuName = facts.cpuName;
  engine.deviceMemory = facts.deviceMemory;
  return engine;
}

DeviceAdvertisementInfo DeviceService::Advertisement() const {
  const std::scoped_lock lock(_advertisement->lock);
  return _advertisement->info;
}

std::optional<plugins::AttStatus> DeviceService::AttStatus() const {
  const std::optional<int32_t> status = Advertisement().TrackingAuthorizationStatus;
  if (!status || *status < 0) return std::nullopt;
  return static_cast<plugins::AttStatus>(*status);
}

std::string DeviceService::KeptUniqueId(const std::filesystem::path& dataFolder) {
  if (dataFolder.empty()) return {};
  const std::filesystem::path path = dataFolder / kUniqueIdFileName;
  try {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
      const std::vector<std::uint8_t> bytes = base::ReadFile(path, kMaxIdBytes);
      std::string kept(bytes.begin(), bytes.end());
      if (IsKeptId(kept)) return kept;
      DeviceServiceLog().Warn("The kept device id is not an id: a new one replaces it");
    }
    std::string id = base::Guid::NewGuid().ToString();
    base::WriteFileReplacing(path, base::BytesOf(id));
    return id;
  } catch (...) {
    DeviceServiceLog().Warn("The device id cannot be kept", std::current_exception());
    return {};
  }
}

}  // namespace plugins
