/*
 * Checks the package list from the server settings, picks one version for each package, downloads
 * what is not on disk and registers the files with the audio engine. Initialize has to run first,
 * because Load, Unload and DeleteAll work on the list it builds. Load walks that list as a
 * routine: a missing file first clears the package's other versions and runs Download, then
 * LoadToSoundEngine is tried either way. The id kept in PackageId links a successful load to the
 * later Unload. A failed download or engine load is reported and does not stop the remaining
 * packages.
 */
#include "game/views/common/sound/sound_packages.h"

#include <limits>
#include <system_error>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/settings/client_version.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/file_download.h"

namespace game {
namespace {

using platform::engine::AudioResult;

logging::ILog& SoundPackagesLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SoundPackages");
  return log;
}

// The ranges are compared directly, so the result does not depend on the C locale and a negative
// char simply yields false.
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// [A-Za-z0-9][A-Za-z0-9_-]{0,63}
bool IsSoundPackageName(std::string_view name) {
  // The empty test must stand before name[0] is read.
  if (name.empty() || name.size() > 64 || !IsAsciiAlnum(name[0])) return false;
  // Neither a dot nor a path separator passes, so the name stays a single path component when
  // FileName and Address build on it.
  for (char c : name) {
    if (!IsAsciiAlnum(c) && c != '_' && c != '-') return false;
  }
  return true;
}

// [0-9]{1,9}(\.[0-9]{1,9}){1,2}
bool IsSoundPackageVersion(std::string_view version) {
  // Each pass takes one number and the dot behind it. "1.20.3" ends with parts at 3 and passes;
  // "1" ends with 1 and fails the last test; "1." fails because the next pass finds no digit.
  int parts = 0;
  while (true) {
    size_t digits = 0;
    while (digits < version.size() && IsAsciiDigit(version[digits])) ++digits;
    // Nine digits keep each number at 999999999 or less, which fits an int32_t.
    if (digits == 0 || digits > 9) return false;
    ++parts;
    version.remove_prefix(digits);
    if (version.empty()) break;
    if (version[0] != '.' || parts == 3) return false;
    version.remove_prefix(1);
  }
  return parts >= 2;
}

// Whether `fileName` is one of `name`'s version files "<name>_<version>.pck" or what a download
// of one leaves beside it (".part", ".part.note").
bool IsSoundPackageFile(std::string_view fileName, std::string_view name) {
  std::string_view rest = fileName;
  if (rest.size() <= name.size() + 1 || rest.substr(0, name.size()) != name ||
      rest[name.size()] != '_') {
    return false;
  }
  // For the package "Music" the file "Music_1.2.pck" leaves "1.2.pck". "Music_Extra_1.2.pck"
  // leaves "Extra_1.2.pck", which fails the version test, so a package does not claim the files of
  // another whose name merely begins the same way.
  rest.remove_prefix(name.size() + 1);
  for (std::string_view suffix : {".pck.part.note", ".pck.part", ".pck"}) {
    if (rest.size() > suffix.size() && rest.substr(rest.size() - suffix.size()) == suffix) {
      return IsSoundPackageVersion(rest.substr(0, rest.size() - suffix.size()));
    }
  }
  return false;
}

// Load gives this same folder to the engine as a base path, which is why LoadToSoundEngine can
// pass a bare file name.
std::filesystem::path SoundPackagesFolder() {
  return std::filesystem::path(platform::engine::Application::PersistentDataPath());
}

}  // namespace

std::string SoundPackages::SoundPackage::GetTargetVersion(const std::vector<std::string>& versions,
                                                          std::string_view clientVersion) {
  const int32_t client = core::ClientVersion::ToInt(clientVersion);
  std::optional<std::string> target;
  // Starting at the lowest value lets the first fitting version through whatever its number is.
  int32_t best = std::numeric_limits<int32_t>::min();
  for (const auto& version : versions) {
    // Malformed texts are dropped before ToInt sees them and so cannot become part of a file name.
    if (!IsSoundPackageVersion(version)) continue;
    int32_t value = core::ClientVersion::ToInt(version);
    // Equality passes both tests, so a later version with the same value replaces the earlier one.
    if (value > client || value < best) continue;
    best = value;
    target = version;
  }
  // Also reached when the list is empty or holds only malformed texts.
  if (!target) {
    throw base::InvalidOperationException(
        base::Format("No sound package version fits the client version {0}", clientVersion));
  }
  return *target;
}

SoundPackages::SoundPackage SoundPackages::SoundPackage::FromInfo(const SoundPackageInfo& info,
                                                                  std::string_view clientVersion) {
  SoundPackage package;
  package.Name = info.Name.value_or("");
  package.TargetVersion =
      GetTargetVersion(info.Versions.value_or(std::vector<std::string>{}), clientVersion);
  return package;
}

// IsSoundPackageFile parses this same pattern; change both together, or old files are no longer
// recognised and stay on disk.
std::string SoundPackages::SoundPackage::FileName() const {
  return Name + "_" + TargetVersion + ".pck";
}

std::filesystem::path SoundPackages::SoundPackage::FilePath() const {
  return SoundPackagesFolder() / FileName();
}

// The separator after downloadUrl is added here, so the setting is expected without a trailing
// slash.
std::string SoundPackages::SoundPackage::Address(std::string_view downloadUrl) const {
  return base::Format("{0}/{1}/{2}/{3}", downloadUrl, Name,
                      platform::engine::Application::Platform(), FileName());
}

SoundPackages::SoundPackages(platform::engine::IAudioEngine& audioEngine)
    : _audioEngine(audioEngine) {}

void SoundPackages::Initialize(
    const std::optional<SoundPackageSettings>& settings,
    std::shared_ptr<platform::engine::CertificateHandler> certificateHandler) {
  _settings = settings;
  _certificateHandler = std::move(certificateHandler);
  // Returning here leaves _packages as it was, but Load and DeleteAll then stop at
  // HasValidSettings.
  if (!settings || !settings->SoundPackages) return;
  const std::string clientVersion = platform::engine::Application::Version();
  // Built in a local list, so a throw from FromInfo leaves the previous packages in place,
  // although the settings are already replaced.
  std::vector<SoundPackage> packages;
  for (const auto& info : *settings->SoundPackages) {
    const std::string name = info.Name.value_or("");
    if (!IsSoundPackageName(name)) {
      SoundPackagesLog().WarnFormat("Sound package skipped: invalid name '{0}'", name);
      continue;
    }
    packages.push_back(SoundPackage::FromInfo(info, clientVersion));
  }
  // This drops the ids held in the old list and invalidates references into it. Unload loaded
  // packages first, and do not call Initialize while a Load routine is still running.
  _packages = std::move(packages);
}

// Looks at the settings and not at _packages, so it is true even when each entry was skipped for
// its name.
bool SoundPackages::HasValidSettings() const {
  return _settings && _settings->SoundPackages && !_settings->SoundPackages->empty();
}

// Warnings and failures do not leave early: onFinished and OnOk are reached on those paths too.
platform::engine::Routine SoundPackages::Load(
    std::shared_ptr<IAssetBundleLoadingProgressHandler> handler, std::function<void()> onFinished) {
  if (!HasValidSettings()) {
    SoundPackagesLog().Warn("Sound package settings not valid.");
  } else if (_audioEngine.AddBasePath(SoundPackagesFolder()) != AudioResult::Success) {
    SoundPackagesLog().Error("Sound engine add base path failed.");
  } else {
    const auto total = static_cast<int32_t>(_settings->SoundPackages->size());
    for (size_t index = 0; index < _packages.size(); ++index) {
      SoundPackage& package = _packages[index];
      std::error_code error;
      // With the error_code overload a failed check counts as a missing file and leads to a
      // download instead of an exception.
      if (!std::filesystem::is_regular_file(package.FilePath(), error)) {
        DeleteOlderFiles(package, true);
        if (handler) handler->OnProgressChanged(static_cast<int32_t>(index), total);
        co_yield Download(package, handler);
      }
      // Reached after a failed download as well, since Download reports through the handler and
      // not through a result.
      LoadToSoundEngine(package);
    }
  }
  // Runs before OnOk, so what the caller does here, such as loading banks, has been started when
  // the handler hears of the end.
  if (onFinished) onFinished();
  if (handler) handler->OnOk();
}

// The handler is held by value in the routine's frame, but the package is a reference into
// _packages and must stay valid until the routine ends.
platform::engine::Routine SoundPackages::Download(
    SoundPackage& package, std::shared_ptr<IAssetBundleLoadingProgressHandler> handler) {
  const std::string address =
      package.Address(_settings ? _settings->SoundPackageDownloadUrl.value_or("") : "");
  SoundPackagesLog().Info("Start downloading sound package: " + address);
  int64_t responseCode = 0;
  std::string failure;
  if (!platform::engine::IsAllowedDownloadAddress(address)) {
    failure = "Invalid sound package address";
  } else {
    platform::engine::FileDownload::Options options;
    options.url = address;
    options.target = package.FilePath();
    options.maxBytes = kMaxPackageBytes;
    options.timeoutSeconds = 3600;  // the stall limit ends a transfer that stops
    // Asks the server for an uncompressed body, so the bytes received are those of the package
    // file itself.
    options.acceptEncoding = "identity;q=1.0, *;q=0.0";
    options.certificateHandler = _certificateHandler;
    platform::engine::DownloadEvent report;
    report.subject = platform::engine::DownloadSubject::Package;
    report.name = package.Name;
    report.versionKey = package.TargetVersion;
    options.report = std::move(report);
    // Owned by the routine's frame: an abandoned routine aborts the transfer.
    auto download = std::make_unique<platform::engine::FileDownload>(std::move(options));
    download->Start();
    while (!download->IsDone()) {
      if (handler) handler->OnLoadingProgressChanged(download->Progress());
      co_yield {};
    }
    responseCode = download->ResponseCode();
    if (download->Succeeded()) {
      // Commit can still fail after a complete transfer; the data is then discarded and the
      // message reported like any other failure.
      try {
        download->Commit();
      } catch (const std::exception& e) {
        failure = e.what();
        download->Discard();
      }
    } else {
      // An empty failure means success below, so a missing error text is replaced.
      failure = download->Error().empty() ? std::string("Incomplete download") : download->Error();
      // An answer of the server is no part of the file; a cut transfer stays for a resume.
      if (responseCode >= 400) download->Discard();
    }
  }
  if (failure.empty()) co_return;
  SoundPackagesLog().ErrorFormat("Sound package download failed: Code: {0}, Url: {1}", responseCode,
                                 address);
  if (handler) handler->OnError(bundles::LoadingFailedError{package.Name, responseCode, failure});
}

void SoundPackages::DeleteOlderFiles(const SoundPackage& package, bool keepTarget) {
  const std::filesystem::path folder = SoundPackagesFolder();
  const std::string target = package.FileName();
  std::error_code error;
  // Paths are collected first and removed afterwards, so the folder does not change while it is
  // being iterated.
  std::vector<std::filesystem::path> doomed;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string fileName = it->path().filename().string();
    if (!IsSoundPackageFile(fileName, package.Name)) continue;
    // The target includes ".pck": "Music_1.2.pck" also covers "Music_1.2.pck.part" but not
    // "Music_1.20.pck".
    if (keepTarget && fileName.starts_with(target)) continue;
    doomed.push_back(it->path());
  }
  for (const auto& path : doomed) {
    SoundPackagesLog().Info("Deleting old version package: " + path.string());
    std::filesystem::remove(path, error);
  }
}

void SoundPackages::LoadToSoundEngine(SoundPackage& package) {
  const std::string fileName = package.FileName();
  SoundPackagesLog().Info("Loading sound package to sound engine: " + fileName + ".");
  uint32_t packageId = 0;
  AudioResult result = _audioEngine.LoadFilePackage(fileName, packageId);
  if (result == AudioResult::Success) {
    package.PackageId = packageId;
    return;
  }
  SoundPackagesLog().ErrorFormat("LoadFilePackage failed for {0} with result: {1}", fileName,
                                 platform::engine::ToString(result));
  // The file is usable in this case, so it stays on disk, and PackageId keeps whatever it held
  // before.
  if (result == AudioResult::AlreadyLoaded) return;
  // A file the middleware refuses would silence the package for good: fetch it next time.
  std::error_code error;
  std::filesystem::remove(package.FilePath(), error);
}

void SoundPackages::Unload() {
  for (auto& package : _packages) {
    if (!package.PackageId) continue;
    const std::string fileName = package.FileName();
    SoundPackagesLog().Info("Unloading sound package from sound engine: " + fileName + ".");
    AudioResult result = _audioEngine.UnloadFilePackage(*package.PackageId);
    // After a failure the id is kept, so a later Unload tries the package again.
    if (result == AudioResult::Success) {
      package.PackageId.reset();
    } else {
      SoundPackagesLog().ErrorFormat("UnloadFilePackage failed for {0} with result: {1}", fileName,
                                     platform::engine::ToString(result));
    }
  }
}

void SoundPackages::DeleteAll() {
  if (!HasValidSettings()) {
    SoundPackagesLog().Warn("Sound package settings not valid.");
    return;
  }
  // Passing false removes the target version and its part as well. Only packages in the current
  // list are covered; files of a package the settings no longer name stay.
  for (const auto& package : _packages) DeleteOlderFiles(package, false);
}

}  // namespace game
