/*
 * Builds the strings that describe a request and tests whether an asset can be used, asked afresh
 * on each call, so an asset destroyed later makes its request unready.
 */
#include "bundles/bundle_requests.h"

#include "base/format.h"

namespace bundles {

std::string BundleObjectRequest::FullUrl() const {
  return base::Format("{0}/{1}", _bundleInfo->ClientVersionInfo().BundlePath, _url);
}

std::string BundleRequest::ToString() const {
  return base::Format("{0} | Attempt: {1}", BundleInfo()->Name(), Attempt);
}

bool BundleAssetRequest::IsReady() const {
  const auto& asset = Asset();
  return asset != nullptr && !asset->IsDestroyed();
}

}  // namespace bundles
