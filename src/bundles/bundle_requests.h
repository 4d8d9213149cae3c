#pragma once

// The records that carry one load through the bundle library: a bundle (BundleRequest, shared by
// every request for the same bundle) or one asset of a bundle in memory. The request processor
// makes and readies them, the loader fills in progress, byte counts, the cache flag and the
// error, and the loading operations count the ready ones. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "bundles/bundle_info.h"
#include "bundles/bundle_manifest.h"
#include "platform/engine/object.h"

namespace bundles {

class BundleObjectRequest {
 public:
  BundleObjectRequest(std::string url, std::shared_ptr<const bundles::BundleInfo> bundleInfo)
      : _url(std::move(url)), _bundleInfo(std::move(bundleInfo)) {}
  virtual ~BundleObjectRequest() = default;
  BundleObjectRequest(const BundleObjectRequest&) = delete;
  BundleObjectRequest& operator=(const BundleObjectRequest&) = delete;

  const std::string& Url() const noexcept { return _url; }
  const std::shared_ptr<const bundles::BundleInfo>& BundleInfo() const noexcept {
    return _bundleInfo;
  }
  // "{BundlePath}/{Url}".
  std::string FullUrl() const;

  virtual bool IsReady() const = 0;

  float Progress = 0.0f;

 private:
  std::string _url;
  std::shared_ptr<const bundles::BundleInfo> _bundleInfo;
};

class BundleRequest final : public BundleObjectRequest {
 public:
  explicit BundleRequest(std::shared_ptr<const bundles::BundleInfo> bundleInfo)
      : BundleObjectRequest(std::string(), std::move(bundleInfo)) {}

  bool IsReady() const override { return Ready; }
  // "{name} | Attempt: {Attempt}".
  std::string ToString() const;

  int64_t DownloadedBytes = 0;
  int64_t TotalBytes = 0;
  bool IsDownloaded = false;  // whether the bundle was downloaded when the request was queued
  bool Ready = false;
  int32_t Attempt = 0;
  bool FromCache = false;
  std::optional<LoadingFailedError> Error;
};

class BundleAssetRequest : public BundleObjectRequest {
 public:
  using BundleObjectRequest::BundleObjectRequest;

  virtual std::type_index AssetType() const = 0;
  virtual const std::shared_ptr<platform::engine::Object>& Asset() const = 0;
  // The asset is there and not destroyed.
  bool IsReady() const override;
};

class EditableBundleAssetRequest : public BundleAssetRequest {
 public:
  using BundleAssetRequest::BundleAssetRequest;

  const std::shared_ptr<platform::engine::Object>& Asset() const override { return _asset; }
  void SetAsset(std::shared_ptr<platform::engine::Object> asset) { _asset = std::move(asset); }

 private:
  std::shared_ptr<platform::engine::Object> _asset;
};

template <class T>
class EditableBundleAssetRequestOf final : public EditableBundleAssetRequest {
 public:
  using EditableBundleAssetRequest::EditableBundleAssetRequest;

  std::type_index AssetType() const override { return _assetType; }

 private:
  std::type_index _assetType = typeid(T);
};

class BundleSceneRequest : public BundleObjectRequest {
 public:
  using BundleObjectRequest::BundleObjectRequest;

  bool IsReady() const override { return Ready; }

  bool Ready = false;
};

class EditableBundleSceneRequest final : public BundleSceneRequest {
 public:
  using BundleSceneRequest::BundleSceneRequest;

  void SetReady() { Ready = true; }
};

}  // namespace bundles
