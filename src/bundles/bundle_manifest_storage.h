#pragma once

// Where the client keeps the last bundle manifest it received: "bundle_manifest.json" (compact
// JSON) and "bundle_manifest_hash.dat" (the hash text as received) in the persistent data folder,
// each replaced atomically, the manifest before its hash; and the manifest built into the
// application (the text asset "AssetBundles/assetBundles").
//
// A stored manifest that cannot be read is moved aside as "bundle_manifest.json.bad" with a
// warning and counts as absent, and so does its hash: the next authentication sends no known
// hash and the server sends the manifest again.
//
// The start reads the stored manifest twice: its hash is sent only when the manifest beside it
// reads (LoadManifestHash), and the clean-up of the manifest that follows compares against it
// (ReadManifest). The file storage keeps the manifest the hash's check parsed for the next read,
// and hands it out while the file is the one it parsed (same inode, size, change and
// modification times: the files are only ever replaced by a rename); the next read or save
// releases it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bundles/bundle_manifest.h"

namespace bundles {

class IBundleManifestStorage {
 public:
  virtual ~IBundleManifestStorage() = default;
  virtual std::optional<BundleManifest> LoadManifest() = 0;
  // The stored manifest for reading only; none as for LoadManifest.
  virtual std::shared_ptr<const BundleManifest> ReadManifest() {
    auto manifest = LoadManifest();
    return manifest ? std::make_shared<const BundleManifest>(std::move(*manifest)) : nullptr;
  }
  virtual std::optional<std::string> LoadManifestHash() = 0;
  virtual void SaveManifest(const BundleManifest& manifest, std::string_view hash) = 0;
};

class FileSystemBundleManifestStorage final : public IBundleManifestStorage {
 public:
  static constexpr std::string_view kManifestFileName = "bundle_manifest.json";
  static constexpr std::string_view kHashFileName = "bundle_manifest_hash.dat";
  static constexpr std::string_view kSetAsideSuffix = ".bad";
  static constexpr std::size_t kMaxManifestBytes = std::size_t{64} << 20;

  // In the application's persistent data folder.
  FileSystemBundleManifestStorage();
  explicit FileSystemBundleManifestStorage(std::filesystem::path folder);

  std::optional<BundleManifest> LoadManifest() override;
  std::shared_ptr<const BundleManifest> ReadManifest() override;
  // None also when there is no readable manifest beside it.
  std::optional<std::string> LoadManifestHash() override;
  void SaveManifest(const BundleManifest& manifest, std::string_view hash) override;
  // The hash file, then the manifest file, each when it exists.
  void DeleteManifest();

 private:
  std::filesystem::path ManifestPath() const { return _folder / kManifestFileName; }
  std::filesystem::path HashPath() const { return _folder / kHashFileName; }

  // What tells one stored manifest file from another.
  struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modified = 0;  // ns
    int64_t changed = 0;   // ns
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
  };
  // None when the file cannot be looked at.
  std::optional<FileIdentity> IdentityOfManifestFile() const;
  // The stored manifest, parsed or the held one; `keep` holds it for the next read, otherwise
  // nothing stays held.
  std::shared_ptr<const BundleManifest> Parsed(bool keep);
  std::shared_ptr<const BundleManifest> ReadAndParse();

  std::filesystem::path _folder;
  std::mutex _heldMutex;
  std::shared_ptr<const BundleManifest> _held;
  FileIdentity _heldIdentity;
};

class LocalManifestStorage final {
 public:
  static constexpr std::string_view kDefaultPath = "AssetBundles/assetBundles";

  LocalManifestStorage() = delete;
  // The built-in manifest at `path` (kDefaultPath when none); a missing or empty resource writes
  // "Missing local bundles manifest at path: Resources/<path>" to the console and gives none. A
  // text that is not a manifest fails with the JSON reader's error.
  static std::optional<BundleManifest> GetLocalBundleManifest(
      std::optional<std::string_view> path = std::nullopt);
};

}  // namespace bundles
