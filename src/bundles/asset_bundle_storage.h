#pragma once

// The table of the bundles the client may use, built from the built-in manifest and the remote
// one: which are required, local, downloaded or in memory, how they depend on one another, and
// which cached bundles a new manifest makes obsolete. Main thread only (the manager's routines
// and the loading screen's handlers).
//
// The sequence operations answer vectors made at the call: walk them at once and never keep one
// across a load. A bundle whose name is not a plain bundle name (BundleCache::IsValidName) stays
// in the table but is never found downloaded, cached or cleared.
//
// The cache folders of obsolete bundles are removed on the process's executor (the IExecutor
// service; at the call when none is registered), and so is what a crash left in the cache's
// trash, from Initialize on. The removals are left pending in the cache
// (BundleCache::MoveAllCachedVersionsToTrashLater) until the executor does them where the
// folders lie (BundleCache::RemovePending): any cache operation of such a name first moves its
// folder into the trash, emptied after the removals, so the cache answers as if removed at the
// call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/dictionary.h"
#include "bundles/app_version.h"
#include "bundles/bundle_info.h"
#include "bundles/bundle_manifest.h"
#include "bundles/bundle_url_builder.h"

namespace platform::engine {
class AssetBundle;
}  // namespace platform::engine

namespace bundles {

using BundleInfoPtr = std::shared_ptr<const BundleInfo>;
using LoadedBundle = std::shared_ptr<platform::engine::AssetBundle>;

class IAssetBundleStorage {
 public:
  virtual ~IAssetBundleStorage() = default;

  virtual const base::Dictionary<std::string, LoadedBundle>& LoadedBundles() const = 0;
  virtual void Initialize(AppVersion clientVersion) = 0;
  virtual void ProcessLocalManifest(BundleManifest& manifest) = 0;
  virtual void ProcessRemoteManifest(BundleManifest& manifest,
                                     std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) = 0;
  virtual void ProcessRemoteManifest(const BundleManifest* oldManifest, BundleManifest& newManifest,
                                     std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) = 0;
  virtual bool HasInMemory(const BundleInfo& info) const = 0;
  virtual bool HasDownloaded(const BundleInfo& info) const = 0;
  virtual BundleInfoPtr FindBundleInfo(std::string_view name) const = 0;
  virtual BundleInfoPtr FindBundleInfo(const BundleEntry& entry) const = 0;
  virtual BundleInfoPtr FindBundleInfoByAssetUrl(std::string_view assetUrl) const = 0;
  virtual LoadedBundle GetAssetBundle(const BundleInfo& info) const = 0;
  virtual std::vector<BundleInfoPtr> GetRequiredBundleInfos() const = 0;
  virtual std::vector<BundleInfoPtr> GetRemoteBundleInfos() const = 0;
  virtual std::vector<BundleInfoPtr> GetLocalBundleInfos() const = 0;
  virtual std::vector<BundleInfoPtr> GetBundleInfosForDownload() const = 0;
  // Appends to `set` (kept in the order found) what is not in it yet.
  virtual void CollectDependencies(const BundleInfo& info,
                                   std::vector<BundleInfoPtr>& set) const = 0;
  virtual void RegisterLoadedBundle(const BundleInfo& info, LoadedBundle bundle) = 0;
  virtual void Unload(bool unloadAllLoadedObjects) = 0;
  virtual void Unload(std::string_view bundleName) = 0;
  // A literal name would otherwise convert to bool and unload everything.
  void Unload(const char* bundleName) { Unload(std::string_view(bundleName)); }
};

class AssetBundleStorage final : public IAssetBundleStorage {
 public:
  const base::Dictionary<std::string, LoadedBundle>& LoadedBundles() const override {
    return _loadedBundles;
  }
  void Initialize(AppVersion clientVersion) override;
  const AppVersion& ClientVersion() const noexcept { return _clientVersion; }

  // Every entry with a build for the client is entered.
  void ProcessLocalManifest(BundleManifest& manifest) override;
  // Keeps the builder, then enters the entries the remote rule takes: a new name, or a build
  // that is newer than the known one (which then becomes required and remote in the manifest
  // record itself, and leaves memory keeping its objects).
  void ProcessRemoteManifest(BundleManifest& manifest,
                             std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) override;
  // The above, then CleanupObsoleteBundles(oldManifest, newManifest).
  void ProcessRemoteManifest(const BundleManifest* oldManifest, BundleManifest& newManifest,
                             std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) override;
  // The same, but the table's bundles share their builds with `newManifest` (which they keep
  // alive) instead of copying them: nothing may change it after the call.
  void ProcessRemoteManifest(const BundleManifest* oldManifest,
                             const std::shared_ptr<BundleManifest>& newManifest,
                             std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder);
  void CleanupObsoleteBundles(const BundleManifest* oldManifest,
                              const BundleManifest& newManifest) const;

  bool HasInMemory(const BundleInfo& info) const override;
  // In memory, or local, or (a remote builder exists and) the cache holds its version.
  bool HasDownloaded(const BundleInfo& info) const override;
  BundleInfoPtr FindBundleInfo(std::string_view name) const override;
  BundleInfoPtr FindBundleInfo(const BundleEntry& entry) const override;
  BundleInfoPtr FindBundleInfoByAssetUrl(std::string_view assetUrl) const override;
  // Fails "Asset Bundle <name> was not yet loaded" when it is not in memory.
  LoadedBundle GetAssetBundle(const BundleInfo& info) const override;
  std::vector<BundleInfoPtr> GetRequiredBundleInfos() const override;
  std::vector<BundleInfoPtr> GetRemoteBundleInfos() const override;
  std::vector<BundleInfoPtr> GetLocalBundleInfos() const override;
  std::vector<BundleInfoPtr> GetBundleInfosForDownload() const override;
  // Depth first in the build's order, with an explicit stack; an unknown name writes
  // "[Asset Bundles] Dependency {0} for {1} not found" to the console and is skipped.
  void CollectDependencies(const BundleInfo& info, std::vector<BundleInfoPtr>& set) const override;
  // The same with `collected` holding what `set` holds (and kept so), so that calls for many
  // bundles over one set take linear time.
  void CollectDependencies(const BundleInfo& info, std::vector<BundleInfoPtr>& set,
                           std::unordered_set<const BundleInfo*>& collected) const;
  void RegisterLoadedBundle(const BundleInfo& info, LoadedBundle bundle) override;
  using IAssetBundleStorage::Unload;
  void Unload(bool unloadAllLoadedObjects) override;
  void Unload(std::string_view bundleName) override;

  const std::shared_ptr<const BundleUrlBuilderWrapper>& RemoteUrlBuilder() const noexcept {
    return _urlBuilder;
  }

  // The build of `entry` for `clientVersion`: the greatest listed version not above it, or none.
  // A key that does not parse throws the parser's error.
  static std::optional<AppVersion> ChooseVersion(const BundleEntry& entry,
                                                 const AppVersion& clientVersion);

 private:
  enum class ManifestRule { Local, Remote };
  // The version chosen for an entry (ChooseVersion), its text and, when the chosen key is that
  // text, its build and the key's position; none without a version for the client.
  struct ChosenBuild {
    std::optional<AppVersion> version;
    std::string text;
    const BundleClientVersionInfo* build = nullptr;
    std::ptrdiff_t position = -1;
  };
  // A new manifest's entry with its choice once it is made.
  struct NewEntry {
    const BundleEntry* entry = nullptr;
    std::optional<ChosenBuild> chosen;
  };
  // The new entries by name: the first of a name, as a walk in map order finds it.
  class NewEntries;
  static ChosenBuild ChooseBuild(const BundleEntry& entry, const AppVersion& clientVersion);
  // `newEntries`, when given, receives every entry with the choice made for it; with `owner`
  // (the holder of `manifest`) the bundles share their builds with it.
  void ProcessManifest(BundleManifest& manifest, ManifestRule rule,
                       NewEntries* newEntries = nullptr,
                       const std::shared_ptr<const BundleManifest>& owner = nullptr);
  void CleanupObsoleteBundles(const BundleManifest* oldManifest, NewEntries& newEntries) const;
  bool RemoteRuleAgrees(BundleEntry& entry, const AppVersion& version,
                        const BundleClientVersionInfo& build);

  base::Dictionary<std::string, BundleInfoPtr> _bundleInfos;
  base::Dictionary<std::string, LoadedBundle> _loadedBundles;
  AppVersion _clientVersion;
  std::shared_ptr<const BundleUrlBuilderWrapper> _urlBuilder;
};

}  // namespace bundles
