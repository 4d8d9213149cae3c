#include "bundles/bundle_manifest_storage.h"

#include <sys/stat.h>

#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/executor.h"
#include "base/files.h"
#include "base/type_name.h"
#include "core/app/services.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/console.h"
#include "platform/engine/text_asset.h"

namespace bundles {
namespace {

logging::ILog& BundleManifestStorageLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FileSystemBundleManifestStorage");
  return log;
}

std::optional<std::string> ReadManifestFile(const std::filesystem::path& path, size_t maxBytes) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return std::nullopt;
  const auto bytes = base::ReadFile(path, maxBytes);
  return std::string(bytes.begin(), bytes.end());
}

// Whether the JSON object `text` holds a key of the manifest's record: JSON of another shape
// reads as an empty manifest, and kept with its hash the server would never send the manifest
// again.
bool HoldsAManifestKey(std::string_view text) {
  const json::Value tree = json::Parse(text);
  if (tree.GetKind() != json::Value::Kind::Object) return false;
  for (const auto& [key, value] : tree.AsObject()) {
    if (key == "BundlesByName" || key == "SoundPackageByName") return true;
  }
  return false;
}

}  // namespace

FileSystemBundleManifestStorage::FileSystemBundleManifestStorage()
    : FileSystemBundleManifestStorage(platform::engine::Application::PersistentDataPath()) {}

FileSystemBundleManifestStorage::FileSystemBundleManifestStorage(std::filesystem::path folder)
    : _folder(std::move(folder)), _save(std::make_shared<SaveState>()) {
  _save->folder = _folder;
}

std::optional<FileSystemBundleManifestStorage::PendingPair>
FileSystemBundleManifestStorage::Pending() const {
  std::lock_guard lock(_save->mutex);
  return _save->pending;
}

std::optional<FileSystemBundleManifestStorage::FileIdentity>
FileSystemBundleManifestStorage::IdentityOfManifestFile() const {
  struct stat info {};
  if (::lstat(ManifestPath().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  FileIdentity identity;
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.inode = static_cast<uint64_t>(info.st_ino);
  identity.size = static_cast<int64_t>(info.st_size);
  identity.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  identity.changed = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return identity;
}

std::shared_ptr<const BundleManifest> FileSystemBundleManifestStorage::ReadAndParse() {
  std::optional<std::string> text;
  try {
    text = ReadManifestFile(ManifestPath(), kMaxManifestBytes);
    if (!text) return nullptr;
    if (auto manifest = json::FromJsonStr<BundleManifest>(*text)) {
      if (manifest->BundlesByName.Count() == 0 && manifest->SoundPackageByName.Count() == 0 &&
          !HoldsAManifestKey(*text)) {
        throw base::FormatException("the manifest holds none of its keys");
      }
      return std::make_shared<const BundleManifest>(std::move(*manifest));
    }
    throw base::FormatException("the manifest is null");
  } catch (...) {
    const auto reason = base::DescribeException(std::current_exception());
    auto aside = ManifestPath();
    aside += std::string(kSetAsideSuffix);
    std::error_code error;
    std::filesystem::rename(ManifestPath(), aside, error);
    std::filesystem::remove(HashPath(), error);
    BundleManifestStorageLog().WarnFormat(
        "Stored bundle manifest {0} could not be read: moved aside to {1}, read as none",
        ManifestPath().string(), aside.string());
    BundleManifestStorageLog().Debug(reason);
    return nullptr;
  }
}

std::shared_ptr<const BundleManifest> FileSystemBundleManifestStorage::Parsed(bool keep) {
  std::lock_guard lock(_heldMutex);
  const auto before = IdentityOfManifestFile();
  auto held = std::exchange(_held, nullptr);
  if (held && before && *before == _heldIdentity) {
    if (keep) _held = held;
    return held;
  }
  held.reset();  // another file now: released before the parse
  auto parsed = ReadAndParse();
  // Held only when the file stood still around the read.
  if (keep && parsed && before && IdentityOfManifestFile() == before) {
    _held = parsed;
    _heldIdentity = *before;
  }
  return parsed;
}

std::optional<BundleManifest> FileSystemBundleManifestStorage::LoadManifest() {
  if (auto pending = Pending()) return *pending->manifest;
  auto parsed = Parsed(false);
  if (!parsed) return std::nullopt;
  return *parsed;
}

std::shared_ptr<const BundleManifest> FileSystemBundleManifestStorage::ReadManifest() {
  if (auto pending = Pending()) return pending->manifest;
  return Parsed(false);
}

std::optional<std::string> FileSystemBundleManifestStorage::LoadManifestHash() {
  if (auto pending = Pending()) return pending->hash;
  if (!Parsed(true)) return std::nullopt;
  try {
    return ReadManifestFile(HashPath(), kMaxManifestBytes);
  } catch (...) {
    // Read as none, the server sends the manifest and its hash again; what stood in the hash's
    // place is kept aside, so that the save of that pair can write it.
    const auto reason = base::DescribeException(std::current_exception());
    const auto aside = base::MoveAside(HashPath());
    BundleManifestStorageLog().WarnFormat(
        "Stored bundle manifest hash {0} could not be read: moved aside to {1}, read as none",
        HashPath().string(), aside.string());
    BundleManifestStorageLog().Debug(reason);
    return std::nullopt;
  }
}

void FileSystemBundleManifestStorage::WritePair(const std::filesystem::path& folder,
                                                const BundleManifest& manifest,
                                                std::string_view hash) {
  const std::string text = json::ToJsonStr(manifest);
  // A clean-up's moves the executor has not done yet come first: the pair that follows it is
  // never stored while the obsolete folders it judged are still in place.
  platform::engine::BundleCache::MovePendingToTrash();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const auto& [name, content] :
       {std::pair{kManifestFileName, std::string_view(text)}, std::pair{kHashFileName, hash}}) {
    if (auto aside = base::WriteFileMovingAside(folder / name, base::BytesOf(content))) {
      BundleManifestStorageLog().WarnFormat("{0} was no file: moved aside to {1}",
                                            (folder / name).string(), aside->string());
    }
  }
}

void FileSystemBundleManifestStorage::WritePending(SaveState& state) {
  std::lock_guard write(state.writeMutex);
  std::optional<PendingPair> pair;
  {
    std::lock_guard lock(state.mutex);
    pair = state.pending;
  }
  if (!pair) return;  // written by an earlier job or a flush
  WritePair(state.folder, *pair->manifest, pair->hash);
  std::lock_guard lock(state.mutex);
  // A newer pair queued meanwhile stays for its own job.
  if (state.pending && state.pending->generation == pair->generation) state.pending.reset();
}

void FileSystemBundleManifestStorage::SaveManifest(const BundleManifest& manifest,
                                                   std::string_view hash) {
  {
    std::lock_guard lock(_heldMutex);
    _held.reset();
  }
  std::lock_guard write(_save->writeMutex);
  {
    // Superseded: a job still queued finds nothing to write.
    std::lock_guard lock(_save->mutex);
    _save->pending.reset();
  }
  WritePair(_folder, manifest, hash);
}

void FileSystemBundleManifestStorage::SaveManifestLater(
    std::shared_ptr<const BundleManifest> manifest, std::string hash) {
  if (!manifest) throw base::ArgumentNullException("manifest");
  const auto executor = core::Pull<base::IExecutor>().Get();
  if (!executor) {
    SaveManifest(*manifest, hash);
    return;
  }
  {
    std::lock_guard lock(_heldMutex);
    _held.reset();
  }
  {
    std::lock_guard lock(_save->mutex);
    _save->pending = PendingPair{std::move(manifest), std::move(hash), ++_save->generations};
  }
  executor->Post([state = _save] {
    try {
      // The clean-up's pending folders removed first, with its own job and before the write's
      // lock, so that a flush meanwhile waits for no removal but the one under way and moves the
      // rest aside.
      platform::engine::BundleCache::RemovePending();
      WritePending(*state);
    } catch (...) {
      BundleManifestStorageLog().WarnFormat(
          "Stored bundle manifest not written, kept for the next flush: {0}",
          base::ExceptionMessage(std::current_exception()));
    }
  });
}

void FileSystemBundleManifestStorage::Flush() {
  try {
    WritePending(*_save);
  } catch (...) {
    BundleManifestStorageLog().WarnFormat("Stored bundle manifest not written: {0}",
                                          base::ExceptionMessage(std::current_exception()));
  }
}

void FileSystemBundleManifestStorage::DeleteManifest() {
  {
    std::lock_guard lock(_heldMutex);
    _held.reset();
  }
  std::lock_guard write(_save->writeMutex);
  {
    std::lock_guard lock(_save->mutex);
    _save->pending.reset();
  }
  std::error_code error;
  std::filesystem::remove(HashPath(), error);
  std::filesystem::remove(ManifestPath(), error);
}

std::optional<BundleManifest> LocalManifestStorage::GetLocalBundleManifest(
    std::optional<std::string_view> path) {
  const std::string_view at = path.value_or(kDefaultPath);
  auto asset = platform::engine::TextAsset::Load(at);
  if (!asset || asset->Text().empty()) {
    platform::engine::Console::Error("Missing local bundles manifest at path: Resources/" +
                                     std::string(at));
    return std::nullopt;
  }
  auto manifest = json::FromJsonStr<BundleManifest>(asset->Text());
  if (!manifest) return std::nullopt;
  return std::move(*manifest);
}

}  // namespace bundles
