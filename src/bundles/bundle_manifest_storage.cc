#include "bundles/bundle_manifest_storage.h"

#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/type_name.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"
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

}  // namespace

FileSystemBundleManifestStorage::FileSystemBundleManifestStorage()
    : FileSystemBundleManifestStorage(platform::engine::Application::PersistentDataPath()) {}

FileSystemBundleManifestStorage::FileSystemBundleManifestStorage(std::filesystem::path folder)
    : _folder(std::move(folder)) {}

std::optional<BundleManifest> FileSystemBundleManifestStorage::LoadManifest() {
  std::optional<std::string> text;
  try {
    text = ReadManifestFile(ManifestPath(), kMaxManifestBytes);
    if (!text) return std::nullopt;
    if (auto manifest = json::FromJsonStr<BundleManifest>(*text)) return std::move(*manifest);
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
    return std::nullopt;
  }
}

std::optional<std::string> FileSystemBundleManifestStorage::LoadManifestHash() {
  if (!LoadManifest()) return std::nullopt;
  return ReadManifestFile(HashPath(), kMaxManifestBytes);
}

void FileSystemBundleManifestStorage::SaveManifest(const BundleManifest& manifest,
                                                   std::string_view hash) {
  std::error_code error;
  std::filesystem::create_directories(_folder, error);
  base::WriteFileReplacing(ManifestPath(), base::BytesOf(json::ToJsonStr(manifest)));
  base::WriteFileReplacing(HashPath(), base::BytesOf(hash));
}

void FileSystemBundleManifestStorage::DeleteManifest() {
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
