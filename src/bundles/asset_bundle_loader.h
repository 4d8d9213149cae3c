#pragma once

// One load of one bundle for a BundleRequest, as a routine the bundle layer steps once per frame:
// a local bundle from the folder shipped with the application, a remote one through the engine's
// bundle download (from the cache when it holds that version, else from the CDN). A loaded
// bundle is registered with the storage; a failed download leaves its LoadingFailedError in the
// request. The loader does not retry: the layer decides on further attempts. Main thread only.
//
// Refused before any request: a bundle name that is not a plain one ("Invalid bundle name") and
// a CDN address that is not https (or http to the loopback host) ("Invalid bundle address").
// Before every attempt but the first, the failover's delay is waited in real time.

#include <cstdint>
#include <memory>
#include <string>

#include "base/event_handlers.h"
#include "bundles/asset_bundle_storage.h"
#include "bundles/bundle_manifest.h"
#include "bundles/bundle_requests.h"
#include "bundles/bundle_url_builder.h"
#include "bundles/bundles_failover.h"
#include "platform/engine/routines.h"

namespace bundles {

class IAssetBundleLoader {
 public:
  virtual ~IAssetBundleLoader() = default;

  // Starts with one empty handler; the loader does not raise it (progress is read from the
  // requests).
  base::MulticastEvent<BundleRequest&> RequestProgressChanged;

  virtual void Initialize(std::shared_ptr<IAssetBundleStorage> storage,
                          std::shared_ptr<BundlesFailover> failover,
                          TextureCompressionType compressionType, std::string runtimePlatform) = 0;
  virtual void SetLocalUrlBuilder(std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) = 0;
  virtual void SetRemoteUrlBuilder(std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) = 0;
  // Every local bundle not in memory, loaded before it returns.
  virtual void LoadLocalBundlesSync() = 0;
  // One attempt; the routine ends when it has succeeded or failed. The request must outlive it.
  virtual platform::engine::Routine LoadAssetBundle(std::shared_ptr<BundleRequest> request) = 0;
};

class AssetBundleLoader final : public IAssetBundleLoader {
 public:
  AssetBundleLoader();

  void Initialize(std::shared_ptr<IAssetBundleStorage> storage,
                  std::shared_ptr<BundlesFailover> failover, TextureCompressionType compressionType,
                  std::string runtimePlatform) override;
  void SetLocalUrlBuilder(std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) override {
    _localUrlBuilder = std::move(urlBuilder);
  }
  void SetRemoteUrlBuilder(std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) override {
    _urlBuilder = std::move(urlBuilder);
  }
  void LoadLocalBundlesSync() override;
  platform::engine::Routine LoadAssetBundle(std::shared_ptr<BundleRequest> request) override;

 private:
  platform::engine::Routine LoadLocalBundle(std::shared_ptr<BundleRequest> request);
  platform::engine::Routine LoadRemoteBundle(std::shared_ptr<BundleRequest> request);

  std::shared_ptr<IAssetBundleStorage> _storage;
  std::shared_ptr<const BundleUrlBuilderWrapper> _urlBuilder;
  std::shared_ptr<const BundleUrlBuilderWrapper> _localUrlBuilder;
  std::shared_ptr<BundlesFailover> _failover;
  TextureCompressionType _compressionType = TextureCompressionType::Default;
  std::string _runtimePlatform;
};

}  // namespace bundles
