#include "bundles/bundle_info.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/exceptions.h"

namespace bundles {
namespace {

// `path` without the extension of its last segment.
std::string_view StemOf(std::string_view path) noexcept {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return path;
  }
  return path.substr(0, dot);
}

}  // namespace

BundleInfo::BundleInfo(const BundleClientVersionInfo& clientVersionInfo, std::string name,
                       int32_t tag, AppVersion clientVersion, bool isRequired, bool isLocal,
                       bundles::DownloadPriority downloadPriority, int64_t size)
    : BundleInfo(std::make_shared<const BundleClientVersionInfo>(clientVersionInfo),
                 std::move(name), tag, clientVersion, isRequired, isLocal, downloadPriority, size) {
}

BundleInfo::BundleInfo(std::shared_ptr<const BundleClientVersionInfo> clientVersionInfo,
                       std::string name, int32_t tag, AppVersion clientVersion, bool isRequired,
                       bool isLocal, bundles::DownloadPriority downloadPriority, int64_t size)
    : _clientVersionInfo(std::move(clientVersionInfo)),
      _name(std::move(name)),
      _tag(tag),
      _clientVersion(clientVersion),
      _isRequired(isRequired),
      _isLocal(isLocal),
      _downloadPriority(downloadPriority),
      _size(size) {
  if (!_clientVersionInfo) throw base::ArgumentNullException("clientVersionInfo");
}

platform::engine::Hash128 BundleInfo::GetHash128() const noexcept {
  return platform::engine::Hash128(0, 0, _clientVersion.Hash(),
                                   static_cast<uint32_t>(_clientVersionInfo->BundleVersion));
}

bool BundleInfo::HasAssetNoExtension(std::string_view pathNoExtension) const noexcept {
  // A path without its extension is a prefix of it that ends where the path does or at a dot:
  // only the assets that pass that test are cut.
  const size_t length = pathNoExtension.size();
  for (const auto& asset : _clientVersionInfo->Assets) {
    if ((asset.size() == length || (asset.size() > length && asset[length] == '.')) &&
        asset.starts_with(pathNoExtension) && StemOf(asset).size() == length) {
      return true;
    }
  }
  return false;
}

std::string BundleInfo::WithoutExtension(std::string_view path) {
  return std::string(StemOf(path));
}

std::optional<std::string> BundleInfo::FindUrlWithExtension(std::string_view urlNoExtension,
                                                            const BundleInfo& info) {
  const auto slashes = std::count(urlNoExtension.begin(), urlNoExtension.end(), '/');
  for (const auto& asset : info.ClientVersionInfo().Assets) {
    if (asset.starts_with(urlNoExtension) &&
        std::count(asset.begin(), asset.end(), '/') == slashes) {
      return asset;
    }
  }
  return std::nullopt;
}

}  // namespace bundles
