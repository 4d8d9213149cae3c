/*
 * Maintains the index of cached records and the compressed data files it names, under a lock that
 * callers pass along as proof. Initialisation fixes the folder, reads the index, drops entries of
 * older client versions and clears leftovers, in that order, because each step builds on the
 * folder or the loaded index. Later loads and saves change the index in memory and write it out
 * whole through SaveInfo. Data text is written as byte-order mark plus JSON, then gzipped, and a
 * load undoes this in reverse.
 */
#include "game/models/gameplay/cache/cache_base.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/files.h"
#include "base/format.h"
#include "base/utf16.h"
#include "core/models/settings/build_settings.h"
#include "logging/leftover_files.h"
#include "logging/log_manager.h"
#include "platform/http/gzip.h"

namespace game {

namespace {

logging::ILog& CacheBaseLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("CacheBase");
  return log;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kMaxDigits = 19;           // the decimal digits of any positive int64
constexpr std::size_t kCompressedSlack = 65536;  // gzip's overhead on incompressible text
std::string_view WithoutBom(std::string_view text) noexcept {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  return text;
}

// Counts UTF-16 code units rather than bytes, for the log lines: 2048 ASCII characters give 2.0.
double KiloChars(std::string_view json) noexcept {
  return static_cast<double>(base::Utf16Length(json)) / 1024.0;
}

}  // namespace

// Splits the format around the placeholder: in "data_{0}.gz" it is found at 5, so the prefix is
// "data_" and the suffix starts at 8 with ".gz".
CacheBaseUntyped::CacheBaseUntyped(std::string_view dataFileNameFormat, std::string infoFileName,
                                   int32_t itemsLimit, std::size_t maxDataBytes)
    : _dataFilePrefix(dataFileNameFormat.substr(0, dataFileNameFormat.find("{0}"))),
      _dataFileSuffix(dataFileNameFormat.substr(
          std::min(dataFileNameFormat.size(), dataFileNameFormat.find("{0}") + 3))),
      _infoFileName(std::move(infoFileName)),
      _itemsLimit(itemsLimit),
      _maxDataBytes(maxDataBytes) {
  // Without a placeholder, find gives npos and npos + 3 wraps round to 2; the min above keeps
  // substr in range, so the initialisers pass and this exception is the one raised.
  if (dataFileNameFormat.find("{0}") == std::string_view::npos) {
    throw base::ArgumentException("The data file name format has no {0}", "dataFileNameFormat");
  }
}

bool CacheBaseUntyped::IsOwnDataFileName(std::string_view fileName) const noexcept {
  if (!fileName.starts_with(_dataFilePrefix) || !fileName.ends_with(_dataFileSuffix)) return false;
  // Prefix and suffix may overlap in a short name: with "ab" and "bc", "abc" passes both tests
  // above, but 3 is less than 4 and the subtraction below would wrap.
  if (fileName.size() < _dataFilePrefix.size() + _dataFileSuffix.size()) return false;
  const std::string_view digits = fileName.substr(
      _dataFilePrefix.size(), fileName.size() - _dataFilePrefix.size() - _dataFileSuffix.size());
  return !digits.empty() && digits.size() <= kMaxDigits &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CacheBaseUntyped::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_clientSettings);
  services.PullRequired(_deviceService);
}

base::Task CacheBaseUntyped::OnInitialize() {
  {
    auto lock = Lock();
    _folder = _deviceService->DeviceDataFolder();
    LoadInfo(lock);
    PurgeOlderVersions(lock);
    DeleteLeftoverTemporaryFiles(lock);
  }
  return Service::OnInitialize();
}

const std::vector<CacheInfo>& CacheBaseUntyped::EnumerateUnsafe(const SyncLock&) const {
  return _infos;
}

std::filesystem::path CacheBaseUntyped::PathOf(std::string_view fileName) const {
  return _folder / fileName;
}

int32_t CacheBaseUntyped::BuildClientVersion() const {
  const auto build = _clientSettings->Get<core::BuildSettings>();
  // With no build settings the version is 0: the purge then keeps entries of version 0 and up, and
  // new entries are stamped 0, to be purged at a start with a higher version.
  return build ? build->ClientVersion : 0;
}

void CacheBaseUntyped::LoadInfo(const SyncLock& lock) {
  _infos.clear();
  const auto path = PathOf(_infoFileName);
  try {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link counts as present and goes on to
    // the read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
      CacheBaseLog().Info("Initialize info");
      return;
    }
    const auto bytes = base::ReadFile(path, kMaxInfoFileBytes);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto infos = json::FromJsonStr<CacheInfos>(WithoutBom(text));
    if (!infos || !infos->Items) {
      CacheBaseLog().Info("Info is not loaded");
      return;
    }
    for (auto& info : *infos->Items) {
      // A listed name chooses files to open and delete: only this cache's own names, once.
      if (!IsOwnDataFileName(info.FileName) || IsListed(lock, info.FileName)) {
        CacheBaseLog().WarnFormat(
            "Ignored an index entry that names no file of this cache or a listed one: {0}",
            json::ToJsonStr(info.FileName));
        continue;
      }
      _infos.push_back(std::move(info));
    }
    CacheBaseLog().InfoFormat("Loaded info: {0} items", _infos.size());
  } catch (...) {
    // Entries accepted before the failure go too, so a failed load leaves an empty index, not a
    // partial one.
    _infos.clear();
    CacheBaseLog().Error("Unable to load info, empty info will be used", std::current_exception());
  }
}

void CacheBaseUntyped::PurgeOlderVersions(const SyncLock&) {
  try {
    const int32_t version = BuildClientVersion();
    // Walks backwards so that an erase shifts only entries already visited. The test precedes the
    // decrement: three entries give i = 2, 1, 0 and the unsigned index is not used after it wraps.
    for (auto i = _infos.size(); i-- > 0;) {
      if (_infos[i].ClientVersion >= version) continue;
      const CacheInfo info = std::move(_infos[i]);
      _infos.erase(_infos.begin() + static_cast<std::ptrdiff_t>(i));
      // The index file is not rewritten here, so purged entries stay in it until the next
      // SaveInfo. Purging them again at another start does no harm, as removing an absent file is
      // no error.
      DeleteFile(PathOf(info.FileName));
      CacheBaseLog().InfoFormat("Deleted file with old version. [Name: {0}, Version: {1}]",
                                info.FileName, info.ClientVersion);
    }
  } catch (...) {
    CacheBaseLog().Error("Error on old version delete", std::current_exception());
  }
}

void CacheBaseUntyped::DeleteLeftoverTemporaryFiles(const SyncLock&) {
  const auto leftovers = base::RemoveLeftoverTemporaryFiles(_folder, [this](std::string_view name) {
    return name == _infoFileName || IsOwnDataFileName(name);
  });
  for (const auto& leftover : leftovers) logging::LogLeftoverRemoval(CacheBaseLog(), leftover);
}

// A failure is only logged and _infos keeps its changes; as the whole list is written each time,
// the next save that succeeds catches up.
void CacheBaseUntyped::SaveInfo(const SyncLock&) {
  try {
    CacheInfos infos;
    infos.Items = _infos;
    const std::string text = std::string(kBom) + json::ToJsonStr(infos);
    if (auto aside = base::WriteFileMovingAside(PathOf(_infoFileName), base::BytesOf(text))) {
      CacheBaseLog().WarnFormat("{0} was no file: moved aside to {1}",
                                PathOf(_infoFileName).string(), aside->string());
    }
    CacheBaseLog().InfoFormat("Saved info: {0} items", _infos.size());
  } catch (...) {
    CacheBaseLog().Error("Unable to save info, changes will not be applied",
                         std::current_exception());
  }
}

// Called from catch blocks too, so it reports through an error code and a log line instead of
// throwing over the failure being handled.
void CacheBaseUntyped::DeleteFile(const std::filesystem::path& path) noexcept {
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) {
    CacheBaseLog().Warn("Unable to delete file: " + path.string(),
                        std::make_exception_ptr(base::IOException(error.message())));
  }
}

bool CacheBaseUntyped::IsListed(const SyncLock&, std::string_view fileName) const {
  return std::any_of(_infos.begin(), _infos.end(),
                     [fileName](const CacheInfo& info) { return info.FileName == fileName; });
}

std::string CacheBaseUntyped::NewDataFileName(const SyncLock& lock, int64_t ticks) const {
  // After a step back of the clock the time's name may be taken: count on to a free one.
  for (;; ++ticks) {
    // With ticks 100, if that name is listed and the one for 101 exists on disk unlisted, the
    // result carries 102.
    std::string name = _dataFilePrefix + std::to_string(ticks) + _dataFileSuffix;
    std::error_code error;
    if (!IsListed(lock, name) &&
        !std::filesystem::exists(std::filesystem::symlink_status(PathOf(name), error))) {
      return name;
    }
  }
}

void CacheBaseUntyped::LoadJson(const SyncLock& lock, const std::string& fileName,
                                const std::function<void(std::string_view json)>& parse) {
  const auto found = std::find_if(_infos.begin(), _infos.end(),
                                  [&](const CacheInfo& info) { return info.FileName == fileName; });
  // Thrown outside the try below, so an unlisted name changes neither the index nor the disk.
  if (found == _infos.end()) {
    throw base::ArgumentException(base::Format("file not found: {0}", fileName));
  }
  const std::string hash = found->Hash;
  const auto path = PathOf(fileName);
  try {
    // Two limits apply: with _maxDataBytes at 1000, the packed file may have 66536 bytes and the
    // unpacked text 1003, the 3 being the byte-order mark.
    const auto packed = base::ReadFile(path, _maxDataBytes + kCompressedSlack);
    const auto bytes = platform::http::GzipDecompress(packed, _maxDataBytes + kBom.size());
    const std::string_view json =
        WithoutBom(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    parse(json);
    CacheBaseLog().InfoFormat("Loaded cached data: {0} ({1:0.##}KCh, \"{2}\")", fileName,
                              KiloChars(json), hash);
    // Set only once parse has accepted the text, and saved at once so that the eviction order
    // outlives a restart.
    found->LastAccessTime = base::DateTime::UtcNow();
    SaveInfo(lock);
  } catch (...) {
    CacheBaseLog().ErrorFormat(std::current_exception(),
                               "Error on loading cached data: {0} (\"{1}\")", fileName, hash);
    // The entry may have moved: find it again by its name.
    std::erase_if(_infos, [&](const CacheInfo& info) { return info.FileName == fileName; });
    DeleteFile(path);
    SaveInfo(lock);
    throw;
  }
}

void CacheBaseUntyped::SaveJson(const SyncLock& lock, const std::function<std::string()>& write,
                                const std::string& hash) {
  // One reading serves the name, the creation time and the access time, though the name may count
  // further if its ticks are taken.
  const base::DateTime now = base::DateTime::UtcNow();
  std::string fileName;
  std::filesystem::path path;
  try {
    fileName = NewDataFileName(lock, now.Ticks());
    path = PathOf(fileName);
    // Runs before anything is written, so a failure to produce the JSON leaves no file behind.
    const std::string json = write();
    const std::string text = std::string(kBom) + json;
    // The file is written before the eviction and before its entry is added: a failed write costs
    // no older record, and no entry is listed ahead of its file.
    base::WriteFileReplacing(path, platform::http::GzipCompress(base::BytesOf(text)));
    CacheBaseLog().InfoFormat("Saved data cache: {0} ({1:0.##}KCh, \"{2}\")", fileName,
                              KiloChars(json), hash);

    // Makes room for the entry added below: with a limit of 3 and 3 entries, one is evicted and
    // the new one brings the count back to 3. The cmp function compares by value, as a plain
    // comparison would turn a negative limit into a huge unsigned number.
    if (std::cmp_greater_equal(_infos.size(), _itemsLimit)) {
      CacheBaseLog().InfoFormat("Shrinking to {0} items", _itemsLimit);
      // Sorts the latest access first, so the back is the least recently used; among equal times
      // the one listed later goes first.
      std::stable_sort(_infos.begin(), _infos.end(), [](const CacheInfo& a, const CacheInfo& b) {
        return a.LastAccessTime > b.LastAccessTime;
      });
      while (!_infos.empty() && std::cmp_greater_equal(_infos.size(), _itemsLimit)) {
        const CacheInfo removed = std::move(_infos.back());
        _infos.pop_back();
        DeleteFile(PathOf(removed.FileName));
        CacheBaseLog().InfoFormat(
            "Removed item: {0} (\"{1}\", created at {2}, last time accessed at {3})",
            removed.FileName, removed.Hash, removed.CreationTime.ToString(),
            removed.LastAccessTime.ToString());
      }
    }

    CacheInfo info;
    info.FileName = fileName;
    info.Hash = hash;
    info.ClientVersion = BuildClientVersion();
    info.CreationTime = now;
    info.LastAccessTime = now;
    _infos.push_back(std::move(info));
    SaveInfo(lock);
  } catch (...) {
    CacheBaseLog().ErrorFormat(std::current_exception(),
                               "Error on saving data cache: {0} (\"{1}\")", fileName, hash);
    // An empty name means the failure came before a name was chosen. A listed name means the entry
    // was already added, and its file must stay.
    if (!fileName.empty() && !IsListed(lock, fileName)) DeleteFile(path);
  }
}

}  // namespace game
