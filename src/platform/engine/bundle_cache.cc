#include "platform/engine/bundle_cache.h"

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
