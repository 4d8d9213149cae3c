#pragma once

// The one facade of the bundle library, an engine component that owns the storage, the loader,
// the request processor, the failover and the stored remote manifest. Bundle loads answer a
// LoadingOperation over the bundles asked for and their dependencies; asset and scene loads
// answer a ResultingCoroutine the caller starts (RunCoroutine), whose result is the asset or the
// scene's url. Messages about bundles and urls begin with "[Asset Bundles]". Main thread only.
//
// An asset that never arrives (its bundle did not reach memory, or no object of the type asked
// lies at the url) ends its routine at once without a result; its finish handlers are not run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/creator_thread.h"
#include "base/event_handlers.h"
#include "base/type_name.h"
#include "bundles/asset_bundle_loader.h"
#include "bundles/asset_bundle_storage.h"
#include "bundles/asset_request_processor.h"
#include "bundles/bundle_manifest.h"
#include "bundles/bundle_manifest_storage.h"
#include "bundles/bundle_requests.h"
#include "bundles/bundles_failover.h"
#include "bundles/loading_operation.h"
#include "bundles/resulting_coroutine.h"
#include "platform/engine/component.h"
#include "platform/engine/routines.h"

namespace bundles {

// Runs routines that span frames on the facade's component: stepped once inside the call, then
// once per frame, waiting on what they yield.
class IRoutineRunner {
 public:
  virtual ~IRoutineRunner() = default;
  virtual platform::engine::RoutineHandle RunCoroutine(
      std::shared_ptr<platform::engine::IRoutine> routine) = 0;
  virtual void AbortCoroutine(platform::engine::RoutineHandle handle) = 0;

  template <class T>
  platform::engine::RoutineHandle RunCoroutine(std::shared_ptr<ResultingCoroutine<T>> coroutine) {
    return RunCoroutine(std::shared_ptr<platform::engine::IRoutine>(std::move(coroutine)));
  }
};

using BundleFailedHandler = std::function<void(const LoadingFailedError&)>;

class IAssetBundleManager {
 public:
  virtual ~IAssetBundleManager() = default;

  virtual base::HandlerId AddBundleFailed(BundleFailedHandler handler) = 0;
  virtual void RemoveBundleFailed(base::HandlerId id) = 0;
  virtual void Initialize(TextureCompressionType textureCompressionType,
                          std::optional<std::string> localBundlesPath) = 0;
  virtual void SetFailoverSettings(BundlesFailoverSettings settings) = 0;
  virtual void LoadDescriptors() = 0;
  virtual void Unload(bool unloadAllLoadedObjects) = 0;
  virtual void Unload(std::string_view bundleName) = 0;
  // A literal name would otherwise convert to bool and unload everything.
  void Unload(const char* bundleName) { Unload(std::string_view(bundleName)); }
  virtual void Pause(LoadingLayer layer) = 0;
  virtual void Unpause(LoadingLayer layer) = 0;
  virtual void SetMaxInProcessingFor(LoadingLayer layer, int32_t max) = 0;
  virtual void ResetsetMaxInProcessing(LoadingLayer layer) = 0;
  virtual void ProcessCachedRemoteManifest(const std::string& cdnUrl) = 0;
  virtual void ProcessRemoteManifest(const std::string& cdnUrl, BundleManifest newManifest,
                                     const std::string& newManifestHash) = 0;
  virtual std::optional<std::string> GetManifestHash() = 0;
  virtual std::shared_ptr<LoadingOperation> LoadBundlesWithTag(int32_t bundleTag,
                                                               bool shouldSkipDownloaded) = 0;
  virtual std::shared_ptr<LoadingOperation> LoadBundle(std::string_view bundleName,
                                                       DownloadPriority priority) = 0;
  virtual std::shared_ptr<LoadingOperation> LoadBundles(const std::vector<std::string>& bundleNames,
                                                        bool shouldSkipDownloaded,
                                                        DownloadPriority priority) = 0;
  virtual std::shared_ptr<LoadingOperation> LoadRequiredBundles() = 0;
  virtual std::shared_ptr<LoadingOperation> LoadAllBundles() = 0;
  virtual std::shared_ptr<LoadingOperation> Warmup() = 0;
  virtual void LoadLocalBundlesSync() = 0;
  virtual bool IsBundleDownloaded(std::string_view assetUrl) = 0;
  virtual bool IsBundleLoaded(std::string_view assetUrl) = 0;
  virtual bool IsAssetExist(std::string_view assetUrl) = 0;
  virtual std::optional<int64_t> GetRequiredBundlesSize() = 0;
  virtual std::optional<std::string> FindBundle(std::string_view assetUrl) = 0;
  virtual std::shared_ptr<ResultingCoroutine<std::string>> LoadScene(std::string_view url) = 0;

  // The asset at `url` once its bundle and dependencies are in memory; none (with the error
  // "[Asset Bundles] Bundle not found for <url>") when no bundle lists the url.
  template <class T>
  std::shared_ptr<ResultingCoroutine<std::shared_ptr<T>>> LoadAsset(std::string_view url) {
    const BundleInfoPtr info = BundleFor(url);
    if (!info) return nullptr;
    auto operation = RequestBundleFor(info);
    return std::make_shared<ResultingCoroutine<std::shared_ptr<T>>>(
        RequestAssetAndWait<T>(std::move(operation), info, std::string(url)));
  }
  // The asset at once when its bundle is in memory; otherwise InvalidOperationException "Asset
  // can not be loaded sync." while the bundle goes on loading.
  template <class T>
  std::shared_ptr<T> LoadAssetSync(std::string_view assetUrl) {
    auto coroutine = LoadAsset<T>(assetUrl);
    if (!coroutine) return nullptr;
    coroutine->MoveNext();
    if (!coroutine->IsDone()) ThrowNotLoadableSync();
    return coroutine->Result.value_or(nullptr);
  }

 protected:
  // The bundle that lists the url; none logs "{tag} Bundle not found for {url}".
  virtual BundleInfoPtr BundleFor(std::string_view url) = 0;
  // The bundle and its dependencies requested at High priority.
  virtual std::shared_ptr<LoadingOperation> RequestBundleFor(const BundleInfoPtr& info) = 0;
  virtual void RequestAssetLoad(EditableBundleAssetRequest& request) = 0;
  // "Cast error. Requested asset of type ..." with the two type names.
  virtual void LogCastError(std::string_view requested, std::string_view found) = 0;
  [[noreturn]] static void ThrowNotLoadableSync();
  // `url` with the extension of the bundle's matching asset when it has none.
  static std::string WithAssetExtension(const std::string& url, const BundleInfo& info);

 private:
  template <class T>
  ENGINE_HEADER_ROUTINE platform::engine::Routine RequestAssetAndWait(
      std::shared_ptr<LoadingOperation> operation, BundleInfoPtr info, std::string url) {
    while (!operation->IsDone()) co_yield operation;
    auto request =
        std::make_shared<EditableBundleAssetRequestOf<T>>(WithAssetExtension(url, *info), info);
    RequestAssetLoad(*request);
    if (!request->IsReady()) co_return;
    auto typed = std::dynamic_pointer_cast<T>(request->Asset());
    if (!typed) {
      const auto& found = *request->Asset();
      LogCastError(base::ShortTypeName<T>(), base::TypeName(typeid(found), false));
      co_yield {};
      co_return;
    }
    co_yield typed;
  }
};

class AssetBundleManager final : public platform::engine::Component,
                                 public IAssetBundleManager,
                                 public IRoutineRunner {
 public:
  static constexpr std::string_view LogTag = "[Asset Bundles]";

  // A loader other than AssetBundleLoader serves tests.
  explicit AssetBundleManager(std::shared_ptr<IAssetBundleLoader> loader = nullptr);

  base::HandlerId AddBundleFailed(BundleFailedHandler handler) override {
    return BundleFailed.Subscribe(std::move(handler));
  }
  void RemoveBundleFailed(base::HandlerId id) override { BundleFailed.Unsubscribe(id); }
  void Initialize(TextureCompressionType textureCompressionType,
                  std::optional<std::string> localBundlesPath) override;
  void SetFailoverSettings(BundlesFailoverSettings settings) override {
    _failover->SetSettings(std::move(settings));
  }
  void LoadDescriptors() override {}
  using IAssetBundleManager::Unload;
  void Unload(bool unloadAllLoadedObjects) override;
  void Unload(std::string_view bundleName) override { _storage->Unload(bundleName); }
  void Pause(LoadingLayer layer) override { _requestProcessor->Pause(layer); }
  void Unpause(LoadingLayer layer) override { _requestProcessor->Unpause(layer); }
  void SetMaxInProcessingFor(LoadingLayer layer, int32_t max) override {
    _requestProcessor->SetMaxInProcessingFor(layer, max);
  }
  void ResetsetMaxInProcessing(LoadingLayer layer) override {
    _requestProcessor->ResetsetMaxInProcessing(layer);
  }
  void ProcessCachedRemoteManifest(const std::string& cdnUrl) override;
  void ProcessRemoteManifest(const std::string& cdnUrl, BundleManifest newManifest,
                             const std::string& newManifestHash) override;
  std::optional<std::string> GetManifestHash() override;
  std::shared_ptr<LoadingOperation> LoadBundlesWithTag(int32_t bundleTag,
                                                       bool shouldSkipDownloaded) override;
  std::shared_ptr<LoadingOperation> LoadBundle(std::string_view bundleName,
                                               DownloadPriority priority) override;
  std::shared_ptr<LoadingOperation> LoadBundles(const std::vector<std::string>& bundleNames,
                                                bool shouldSkipDownloaded,
                                                DownloadPriority priority) override;
  std::shared_ptr<LoadingOperation> LoadRequiredBundles() override;
  std::shared_ptr<LoadingOperation> LoadAllBundles() override;
  std::shared_ptr<LoadingOperation> Warmup() override;
  void LoadLocalBundlesSync() override { _loader->LoadLocalBundlesSync(); }
  bool IsBundleDownloaded(std::string_view assetUrl) override;
  bool IsBundleLoaded(std::string_view assetUrl) override;
  bool IsAssetExist(std::string_view assetUrl) override {
    return _storage->FindBundleInfoByAssetUrl(assetUrl) != nullptr;
  }
  std::optional<int64_t> GetRequiredBundlesSize() override;
  std::optional<std::string> FindBundle(std::string_view assetUrl) override;
  std::shared_ptr<ResultingCoroutine<std::string>> LoadScene(std::string_view url) override;

  using IRoutineRunner::RunCoroutine;
  platform::engine::RoutineHandle RunCoroutine(
      std::shared_ptr<platform::engine::IRoutine> routine) override {
    return StartRoutine(std::move(routine));
  }
  void AbortCoroutine(platform::engine::RoutineHandle handle) override { StopRoutine(handle); }

  // Raised once for each bundle that failed for good; starts with one empty handler.
  base::MulticastEvent<const LoadingFailedError&> BundleFailed;

  const std::shared_ptr<AssetBundleStorage>& Storage() const noexcept { return _storage; }
  const std::shared_ptr<AssetRequestProcessor>& RequestProcessor() const noexcept {
    return _requestProcessor;
  }

 protected:
  BundleInfoPtr BundleFor(std::string_view url) override;
  std::shared_ptr<LoadingOperation> RequestBundleFor(const BundleInfoPtr& info) override {
    return RequestBundlesInternal(DownloadPriority::High, {info});
  }
  void RequestAssetLoad(EditableBundleAssetRequest& request) override {
    _requestProcessor->RequestAssetLoad(request);
  }
  void LogCastError(std::string_view requested, std::string_view found) override;

 private:
  // The bundles and their dependencies, each once (dependencies first), requested with the one
  // priority, in one operation.
  std::shared_ptr<LoadingOperation> RequestBundlesInternal(DownloadPriority priority,
                                                           const std::vector<BundleInfoPtr>& infos);
  std::shared_ptr<const BundleUrlBuilderWrapper> RemoteUrlBuilder(const std::string& cdnUrl) const;
  std::vector<BundleInfoPtr> NotDownloaded(std::vector<BundleInfoPtr> infos) const;

  std::shared_ptr<AssetBundleStorage> _storage;
  std::shared_ptr<IAssetBundleLoader> _loader;
  std::shared_ptr<AssetRequestProcessor> _requestProcessor;
  std::shared_ptr<BundlesFailover> _failover;
  TextureCompressionType _textureCompressionType = TextureCompressionType::Default;
  std::shared_ptr<IBundleManifestStorage> _manifests;
  base::HandlerId _failedSubscription = 0;
  // The thread that made the manager, the only one its manifests may come from.
  base::CreatorThread _thread;
};

}  // namespace bundles
