#pragma once

// The bundle service over the manager component (made once from BundleManagerSelector and kept
// across restarts): it initialises the manager at every start of the services and unloads every
// bundle at every stop, keeping their objects. Asset loads start the manager's routine at once.
// Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/task.h"
#include "bundles/asset_bundle_manager.h"
#include "bundles/bundle_manifest.h"
#include "bundles/bundles_failover.h"
#include "bundles/loading_operation.h"
#include "core/app/service.h"
#include "game/models/common/bundles/bundle_service.h"
#include "platform/engine/component.h"

namespace game {

struct TextureCompressionExtension {
  // The texture compression of this build.
  static bundles::TextureCompressionType GetTextureCompression() {
    return bundles::TextureCompressionType::ETC2;
  }
};

// The manager component of its own object, added when there is none.
class BundleManagerSelector final : public platform::engine::Component {
 public:
  std::shared_ptr<bundles::AssetBundleManager> GetAssetBundleManager();
};

// The failover settings of the server's: timeouts 180 and 300 s and an interval of 3000 ms when
// absent, the parallel count 10 when 0.
bundles::BundlesFailoverSettings BundlesFailoverSettingsFrom(
    const NetworkFailoverSettings& settings);

class LoggedBundlesLoading final : public ILoggedBundlesLoading,
                                   public std::enable_shared_from_this<LoggedBundlesLoading> {
 public:
  explicit LoggedBundlesLoading(std::shared_ptr<bundles::AssetBundleManager> assetBundleManager);
  ~LoggedBundlesLoading() override;

  ILoggedBundlesLoading& OnStart(std::function<void()> onStart) override;
  ILoggedBundlesLoading& OnOk(std::function<void()> onOk) override;
  ILoggedBundlesLoading& OnProgress(
      std::function<void(int32_t, int32_t)> onProgressChanged) override;
  ILoggedBundlesLoading& OnLoadingProgress(
      std::function<void(float, int64_t, int64_t)> onLoadingProgressChanged) override;
  ILoggedBundlesLoading& OnComplete(std::function<void()> onComplete) override;
  ILoggedBundlesLoading& OnError(
      std::function<void(const bundles::LoadingFailedError&)> onFailed) override;
  void LoadRequired() override;
  void Warmup() override;
  void Load(std::string_view name, bundles::DownloadPriority priority) override;
  bool IsFailed() const override;
  // Stops watching: the operation no longer holds this watcher (nor reports to it).
  void Release();

 private:
  // Subscribes to the operation and runs a routine on the manager that reports its progress
  // every frame until it is done (the first report inside the call).
  void Watch(std::shared_ptr<bundles::LoadingOperation> operation);
  void OnProgressChangedStep();
  void OnCompleteStep();

  std::shared_ptr<bundles::LoadingOperation> _loadingOperation;
  std::shared_ptr<bundles::AssetBundleManager> _assetBundleManager;
  std::function<void()> _onStart;
  std::function<void(int32_t, int32_t)> _onProgressChanged;
  std::function<void(float, int64_t, int64_t)> _onLoadingProgressChanged;
  std::function<void()> _onOk;
  std::function<void()> _onComplete;
  std::function<void(const bundles::LoadingFailedError&)> _onFailed;
  bool _isStarted = false;
  bool _notListed = false;  // the last Load named a bundle the manifest does not list
  int32_t _loadedBundles = -1;
  float _loadingProgress = 0.0f;
  base::HandlerId _progressSubscription = 0;
  base::HandlerId _completeSubscription = 0;
};

class BundleService final : public core::Service, public IBundleService {
 public:
  explicit BundleService(std::shared_ptr<bundles::AssetBundleManager> assetBundleManager);

  std::optional<std::string> GetManifestHash() override {
    return _assetBundleManager->GetManifestHash();
  }
  void SetManifest(const std::string& cdnUrl, const std::optional<std::string>& manifestSerialized,
                   const std::optional<std::string>& manifestHash) override;
  void SetFailoverSettings(const NetworkFailoverSettings& settings) override {
    _assetBundleManager->SetFailoverSettings(BundlesFailoverSettingsFrom(settings));
  }
  void SetMaxInProcessingFor(bundles::LoadingLayer layer, int32_t max) override {
    _assetBundleManager->SetMaxInProcessingFor(layer, max);
  }
  void ResetSetMaxInProcessing(bundles::LoadingLayer layer) override {
    _assetBundleManager->ResetsetMaxInProcessing(layer);
  }
  void LoadCachedManifest(const std::string& cdnUrl) override {
    _assetBundleManager->ProcessCachedRemoteManifest(cdnUrl);
  }
  bool IsBundleDownloaded(std::string_view assetUrl) override {
    return _assetBundleManager->IsBundleDownloaded(assetUrl);
  }
  std::optional<int64_t> GetRequiredBundlesSize() override {
    return _assetBundleManager->GetRequiredBundlesSize();
  }
  // An operation keeps its watcher alive until it completes; the service's end releases the
  // watchers of operations that never will.
  std::shared_ptr<ILoggedBundlesLoading> WatchProgress() override;
  void Unload() override { _assetBundleManager->Unload(false); }
  void Unload(std::string_view bundleName) override { _assetBundleManager->Unload(bundleName); }
  void LoadDescriptors() override { _assetBundleManager->LoadDescriptors(); }
  std::vector<std::string> GetAllLoadedBundlesNames() override;

  // The asset's bundle is downloaded and in memory; false for a url of no bundle.
  bool IsBundleReadyToLoadSync(std::string_view assetUrl);
  // The manager's routine for the asset, already started; none for a url of no bundle.
  template <class T>
  std::shared_ptr<bundles::ResultingCoroutine<std::shared_ptr<T>>> LoadAsset(std::string_view url) {
    auto coroutine = _assetBundleManager->LoadAsset<T>(url);
    if (coroutine) _assetBundleManager->RunCoroutine(coroutine);
    return coroutine;
  }
  template <class T>
  std::shared_ptr<T> LoadAssetSync(std::string_view url) {
    return _assetBundleManager->LoadAssetSync<T>(url);
  }
  bool IsUninitialized() const noexcept { return _isUninitialized; }

 protected:
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  std::shared_ptr<bundles::AssetBundleManager> _assetBundleManager;
  std::vector<std::weak_ptr<LoggedBundlesLoading>> _watchers;
  bool _isUninitialized = false;
};

}  // namespace game
