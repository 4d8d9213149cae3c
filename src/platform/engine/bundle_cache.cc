#include "platform/engine/bundle_cache.h"

#include <atomic>
#include <chrono>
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

// Moves `folder` into `trash` under a name no earlier move of this or another run used; false
// when it could not be moved.
bool MoveIntoBundleTrash(const std::filesystem::path& folder, const std::filesystem::path& trash) {
  static std::atomic<uint64_t> moves{0};
  std::error_code error;
  std::filesystem::create_directory(trash, error);
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 4; ++attempt) {
    const std::string unique = folder.filename().string() + "." + std::to_string(stamp) + "-" +
                               std::to_string(moves.fetch_add(1, std::memory_order_relaxed));
    const auto target = trash / unique;
    // rename never replaces a folder that has anything in it, nor follows a link at the target.
    if (std::filesystem::symlink_status(target, error).type() !=
        std::filesystem::file_type::not_found) {
      continue;
    }
    std::filesystem::rename(folder, target, error);
    if (!error) return true;
  }
  return false;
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
  if (std::filesystem::symlink_status(folder, error).type() ==
      std::filesystem::file_type::not_found) {
    return false;
  }
  if (MoveIntoBundleTrash(folder, TrashFolder())) return true;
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
