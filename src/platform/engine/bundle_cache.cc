#include "platform/engine/bundle_cache.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/exceptions.h"
#include "base/files.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/console.h"

namespace platform::engine {
namespace {

bool IsBundleNameChar(char c, bool first) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return !first && (c == '.' || c == '_' || c == '-');
}

enum class TrashMove { Moved, Missing, Failed };

// Moves `folder` into `trash` under a name no earlier move of this or another run used: one
// rename that never replaces what is there (RENAME_NOREPLACE; looked up first where the file
// system cannot do that). The trash is made when a move finds it missing.
TrashMove MoveIntoBundleTrash(const std::filesystem::path& folder,
                              const std::filesystem::path& trash) {
  static std::atomic<uint64_t> moves{0};
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  bool trashMade = false;
  bool noReplace = true;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const std::string unique = folder.filename().string() + "." + std::to_string(stamp) + "-" +
                               std::to_string(moves.fetch_add(1, std::memory_order_relaxed));
    const auto target = trash / unique;
    std::error_code error;
    if (!noReplace) {
      // rename never replaces a folder that has anything in it, nor follows a link at the target.
      if (std::filesystem::symlink_status(target, error).type() !=
          std::filesystem::file_type::not_found) {
        continue;
      }
      std::filesystem::rename(folder, target, error);
      if (!error) return TrashMove::Moved;
      if (error != std::errc::no_such_file_or_directory) continue;
    } else if (::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
               0) {
      return TrashMove::Moved;
    } else if (errno == EINVAL) {
      noReplace = false;
      --attempt;
      continue;
    } else if (errno != ENOENT) {
      continue;  // EEXIST: the next name
    }
    // Missing: the folder, or the trash. A trash made now takes the move again.
    if (trashMade) return TrashMove::Missing;
    trashMade = true;
    if (!std::filesystem::create_directory(trash, error)) {
      return error ? TrashMove::Failed : TrashMove::Missing;
    }
    --attempt;
  }
  return TrashMove::Failed;
}

}  // namespace

bool BundleCache::IsValidName(std::string_view name) noexcept {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!IsBundleNameChar(name[i], i == 0)) return false;
  }
  return true;
}

std::string BundleCache::LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

std::filesystem::path BundleCache::Folder() {
  return std::filesystem::path(Application::PersistentDataPath()) / kFolderName;
}

std::optional<std::filesystem::path> BundleCache::PathOf(std::string_view name,
                                                         const Hash128& hash) {
  if (!IsValidName(name)) return std::nullopt;
  return Folder() / LowerName(name) / (hash.ToString() + std::string(kExtension));
}

bool BundleCache::IsVersionCached(std::string_view name, const Hash128& hash) {
  const auto path = PathOf(name, hash);
  std::error_code error;
  return path && std::filesystem::is_regular_file(std::filesystem::symlink_status(*path, error));
}

bool BundleCache::ClearAllCachedVersions(std::string_view name) {
  if (!IsValidName(name)) return false;
  const auto folder = Folder() / LowerName(name);
  std::error_code error;
  // A name with nothing cached costs one status call, not a removal's walk.
  if (std::filesystem::symlink_status(folder, error).type() ==
      std::filesystem::file_type::not_found) {
    return false;
  }
  return std::filesystem::remove_all(folder, error) > 0;
}

bool BundleCache::MoveAllCachedVersionsToTrash(std::string_view name) {
  if (!IsValidName(name)) return false;
  const auto folder = Folder() / LowerName(name);
  std::error_code error;
  // Most names of a clean-up have nothing cached: one status call.
  if (std::filesystem::symlink_status(folder, error).type() ==
      std::filesystem::file_type::not_found) {
    return false;
  }
  switch (MoveIntoBundleTrash(folder, TrashFolder())) {
    case TrashMove::Moved:
      return true;
    case TrashMove::Missing:
      return false;
    case TrashMove::Failed:
      break;
  }
  return std::filesystem::remove_all(folder, error) > 0;
}

std::filesystem::path BundleCache::TrashFolder() { return Folder() / kTrashFolderName; }

bool BundleCache::HasTrash() {
  std::error_code error;
  const auto trash = TrashFolder();
  return std::filesystem::is_directory(std::filesystem::symlink_status(trash, error)) &&
         !std::filesystem::is_empty(trash, error) && !error;
}

std::uintmax_t BundleCache::EmptyTrash(const std::filesystem::path& cacheFolder) {
  const auto trash = cacheFolder / kTrashFolderName;
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(trash, error))) return 0;
  std::uintmax_t removed = 0;
  for (std::filesystem::directory_iterator it(trash, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code removal;
    const auto count = std::filesystem::remove_all(it->path(), removal);
    if (count != static_cast<std::uintmax_t>(-1)) removed += count;
  }
  return removed;
}

std::shared_ptr<AssetBundle> BundleCache::LoadVerified(std::string_view name, const Hash128& hash,
                                                       const BundleFileHeader& expected) {
  const auto path = PathOf(name, hash);
  if (!path) return nullptr;
  std::optional<BundleFileContents> contents;
  try {
    std::string reason;
    contents = AssetBundleFile::Read(base::ReadFile(*path, AssetBundle::kMaxFileBytes), &reason);
  } catch (const std::exception&) {
    // Not cached at all is no damage.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(*path, error))) return nullptr;
    contents.reset();
  }
  if (!contents || contents->Header != expected) {
    std::error_code error;
    std::filesystem::remove(*path, error);
    Console::Error("Bundle " + std::string(name) + " is damaged");
    return nullptr;
  }
  return AssetBundle::LoadFromContents(std::move(*contents));
}

}  // namespace platform::engine
