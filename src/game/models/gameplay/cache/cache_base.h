#pragma once

// A file cache of records: each record is kept as the gzip (RFC 1952) of its JSON text (UTF-8
// with a byte-order mark) in a data file of the device's data folder, and a JSON index file lists
// the data files with their hashes, client versions and times. At most `itemsLimit` files are
// kept, the least recently used evicted first; files of older client versions are purged when
// the service initialises.
//
// Only files this cache names are ever opened or deleted: an index entry whose file name is not
// a plain name of the cache's own pattern (the data file name format with "{0}" standing for
// 1-19 decimal digits) is dropped when the index is read, and its file is left alone. Files are
// replaced by writing a temporary file beside them and renaming it, so a crash leaves either the
// old or the new file, and initialisation deletes the temporary files of its own names that a
// crash left. A new data file name never reuses a listed or existing file.
//
// Threads: every operation holds SyncObject for its whole run, file work included. Derived
// caches that combine operations take the lock once (Lock()) and call the forms that take it as
// their proof; there is no re-entrant locking.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/app/service.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/cache/cache_info.h"
#include "json/json_main.h"
#include "plugins/device/device_service.h"

namespace game {

// The part of CacheBase that does not depend on the record type.
class CacheBaseUntyped : public core::Service {
 public:
  using SyncLock = std::unique_lock<std::mutex>;

  // The largest index file read; a larger one counts as unreadable.
  static constexpr std::size_t kMaxInfoFileBytes = std::size_t{1} << 20;

  // Whether `fileName` is a plain data file name of this cache's pattern.
  bool IsOwnDataFileName(std::string_view fileName) const noexcept;

 protected:
  // `dataFileNameFormat` holds "{0}" once; `maxDataBytes` bounds a data file's JSON text (and,
  // with a little slack, its compressed size).
  CacheBaseUntyped(std::string_view dataFileNameFormat, std::string infoFileName,
                   int32_t itemsLimit, std::size_t maxDataBytes);

  void GetServices(core::Services& services) override;
  // Loads the index and purges the entries of older client versions.
  base::Task OnInitialize() override;

  [[nodiscard]] SyncLock Lock() { return SyncLock(_syncObject); }

  // The index entries, in index order; valid while the lock is held and no operation runs.
  const std::vector<CacheInfo>& EnumerateUnsafe(const SyncLock& lock) const;

  // The data-file load: reads the listed file `fileName` and hands its JSON text (byte-order mark
  // removed) to `parse`. Any failure after the entry was found is logged, drops the entry (also
  // from the saved index) and its file, and is rethrown. An unlisted name is an
  // ArgumentException "file not found: {0}".
  void LoadJson(const SyncLock& lock, const std::string& fileName,
                const std::function<void(std::string_view json)>& parse);
  // The data-file save of the JSON text `write` gives. Failures are logged and swallowed.
  void SaveJson(const SyncLock& lock, const std::function<std::string()>& write,
                const std::string& hash);

 private:
  std::filesystem::path PathOf(std::string_view fileName) const;
  int32_t BuildClientVersion() const;
  void LoadInfo(const SyncLock& lock);
  void PurgeOlderVersions(const SyncLock& lock);
  // The temporary files of this cache's names that a crash left behind.
  void DeleteLeftoverTemporaryFiles(const SyncLock& lock);
  void SaveInfo(const SyncLock& lock);
  void DeleteFile(const std::filesystem::path& path) noexcept;
  std::string NewDataFileName(const SyncLock& lock, int64_t ticks) const;
  bool IsListed(const SyncLock& lock, std::string_view fileName) const;

  const std::string _dataFilePrefix;  // the format before "{0}"
  const std::string _dataFileSuffix;  // the format after "{0}"
  const std::string _infoFileName;
  const int32_t _itemsLimit;
  const std::size_t _maxDataBytes;

  core::Dep<core::ClientSettingsService> _clientSettings;
  core::Dep<plugins::IDeviceService> _deviceService;

  std::mutex _syncObject;         // guards everything below and the files
  std::filesystem::path _folder;  // the device's data folder, read at initialisation
  std::vector<CacheInfo> _infos;  // the index
};

// A file cache of records of type T (a JSON record with a default constructor).
template <class T>
class CacheBase : public CacheBaseUntyped {
 protected:
  using CacheBaseUntyped::CacheBaseUntyped;

  // The record in the listed data file `fileName` (see LoadJson); JSON null is a
  // SerializationException.
  std::shared_ptr<T> LoadData(const std::string& fileName) {
    auto lock = Lock();
    return LoadData(lock, fileName);
  }
  std::shared_ptr<T> LoadData(const SyncLock& lock, const std::string& fileName) {
    std::shared_ptr<T> result;
    LoadJson(lock, fileName, [&result](std::string_view json) {
      auto value = json::FromJsonStr<T>(json);
      if (!value) throw base::SerializationException("The cached data is null");
      result = std::make_shared<T>(std::move(*value));
    });
    return result;
  }

  // Saves `value` under `hash` in a new data file (see SaveJson).
  void SaveData(const T& value, const std::string& hash) {
    auto lock = Lock();
    SaveData(lock, value, hash);
  }
  void SaveData(const SyncLock& lock, const T& value, const std::string& hash) {
    SaveJson(
        lock, [&value] { return json::ToJsonStr(value); }, hash);
  }
};

}  // namespace game
