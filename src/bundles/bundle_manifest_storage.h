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
//
// SaveManifestLater writes the pair on the process's executor (base::IExecutor; at the call when
// none is registered), so that the loading screen's step does not wait for the serialisation and
// the two fsyncs. Until the pair is written every read answers it from memory; pairs are written
// one at a time, only the newest pending one, the manifest durable before its hash, so the stored
// files are always a whole pair of one save or the other. A crash before the write leaves the
// previous pair: its hash is sent again and the server sends the manifest again. Flush writes
// what is pending at the call. Every write first does the bundle cache's pending clean-up (the
// executor's job removes the folders with the clean-up's own job, BundleCache::RemovePending,
// and the write itself moves what is left into the trash, MovePendingToTrash), so a stored pair
// never outlives the obsolete folders its clean-up left in place.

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
  // The pair may be written after the call; reads see it at once. By default at the call.
  virtual void SaveManifestLater(std::shared_ptr<const BundleManifest> manifest, std::string hash) {
    const auto saved = std::move(manifest);
    const std::string savedHash = std::move(hash);
    SaveManifest(*saved, savedHash);
  }
  // Writes a pair that SaveManifestLater left pending.
  virtual void Flush() {}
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
  void SaveManifestLater(std::shared_ptr<const BundleManifest> manifest, std::string hash) override;
  // A failed write is logged and stays pending. Any thread.
  void Flush() override;
  // The hash file, then the manifest file, each when it exists; a pending pair is dropped.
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

  // The pair not yet written, shared with the executor's job (which may outlive the storage).
  struct PendingPair {
    std::shared_ptr<const BundleManifest> manifest;
    std::string hash;
    uint64_t generation = 0;
  };
  struct SaveState {
    std::filesystem::path folder;
    std::mutex writeMutex;  // one pair written at a time; taken before `mutex`
    std::mutex mutex;
    std::optional<PendingPair> pending;
    uint64_t generations = 0;
  };
  // The pending pair, when there is one.
  std::optional<PendingPair> Pending() const;
  // Writes the newest pending pair; throws what the write throws, the pair left pending.
  static void WritePending(SaveState& state);
  static void WritePair(const std::filesystem::path& folder, const BundleManifest& manifest,
                        std::string_view hash);

  std::filesystem::path _folder;
  std::shared_ptr<SaveState> _save;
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
