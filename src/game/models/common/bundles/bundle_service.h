#pragma once

// The application's face of the asset bundle manager, as the loading screen and the views call
// it: the manifest, the failover settings and the layer limits handed over, loads watched
// through ILoggedBundlesLoading. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bundles/bundle_manifest.h"
#include "game/models/settings/network_failover_settings.h"

namespace game {

// One watched loading: handlers set first (each replaces the one set before), then one of the
// loads. The start handler runs at the first progress report, the count handler at every change
// of the loaded count (the first report included), the loading-progress handler at changes of
// the current bundle's progress above 1e-6; at the end the error handler (with the first error)
// or the ok handler, then the complete handler.
class ILoggedBundlesLoading {
 public:
  virtual ~ILoggedBundlesLoading() = default;

  virtual ILoggedBundlesLoading& OnStart(std::function<void()> onStart) = 0;
  virtual ILoggedBundlesLoading& OnOk(std::function<void()> onOk) = 0;
  virtual ILoggedBundlesLoading& OnProgress(
      std::function<void(int32_t loaded, int32_t total)> onProgressChanged) = 0;
  virtual ILoggedBundlesLoading& OnLoadingProgress(
      std::function<void(float progress, int64_t loadedBytes, int64_t totalBytes)>
          onLoadingProgressChanged) = 0;
  virtual ILoggedBundlesLoading& OnComplete(std::function<void()> onComplete) = 0;
  virtual ILoggedBundlesLoading& OnError(
      std::function<void(const bundles::LoadingFailedError&)> onFailed) = 0;
  virtual void LoadRequired() = 0;
  virtual void Warmup() = 0;
  virtual void Load(std::string_view name, bundles::DownloadPriority priority) = 0;
  virtual bool IsFailed() const = 0;
};

class IBundleService {
 public:
  virtual ~IBundleService() = default;

  virtual std::optional<std::string> GetManifestHash() = 0;
  // An empty text or hash is an ArgumentException naming it; a text that is no manifest fails
  // with the reader's error; neither reaches the manager.
  virtual void SetManifest(const std::string& cdnUrl,
                           const std::optional<std::string>& manifestSerialized,
                           const std::optional<std::string>& manifestHash) = 0;
  virtual void SetFailoverSettings(const NetworkFailoverSettings& settings) = 0;
  virtual void SetMaxInProcessingFor(bundles::LoadingLayer layer, int32_t max) = 0;
  virtual void ResetSetMaxInProcessing(bundles::LoadingLayer layer) = 0;
  // Without a stored manifest: InvalidOperationException "No loaded manifest available.".
  virtual void LoadCachedManifest(const std::string& cdnUrl) = 0;
  virtual bool IsBundleDownloaded(std::string_view assetUrl) = 0;
  // None when no required bundle with a size is left to download; never 0.
  virtual std::optional<int64_t> GetRequiredBundlesSize() = 0;
  virtual std::shared_ptr<ILoggedBundlesLoading> WatchProgress() = 0;
  // Every bundle, keeping the objects loaded from them.
  virtual void Unload() = 0;
  // One bundle with its loaded objects.
  virtual void Unload(std::string_view bundleName) = 0;
  virtual void LoadDescriptors() = 0;
  // Every asset bundle the engine holds loaded.
  virtual std::vector<std::string> GetAllLoadedBundlesNames() = 0;
};

}  // namespace game
