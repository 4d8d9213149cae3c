#pragma once

// One usable bundle: a manifest entry with the build chosen for the client. Immutable; shared as
// std::shared_ptr<const BundleInfo>, whose pointer is its identity.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bundles/app_version.h"
#include "bundles/bundle_manifest.h"
#include "platform/engine/hash128.h"

namespace bundles {

class BundleInfo final {
 public:
  // `clientVersion` is the version whose build was chosen, not the application's own.
  BundleInfo(const BundleClientVersionInfo& clientVersionInfo, std::string name, int32_t tag,
             AppVersion clientVersion, bool isRequired, bool isLocal,
             bundles::DownloadPriority downloadPriority, int64_t size);
  // The build shared, not copied: a part of the manifest record it was chosen from, which the
  // pointer keeps alive and nothing changes any more.
  BundleInfo(std::shared_ptr<const BundleClientVersionInfo> clientVersionInfo, std::string name,
             int32_t tag, AppVersion clientVersion, bool isRequired, bool isLocal,
             bundles::DownloadPriority downloadPriority, int64_t size);

  const BundleClientVersionInfo& ClientVersionInfo() const noexcept { return *_clientVersionInfo; }
  const std::string& Name() const noexcept { return _name; }
  int32_t Tag() const noexcept { return _tag; }
  const AppVersion& ClientVersion() const noexcept { return _clientVersion; }
  // Whether one of the build's asset paths without its last extension is `pathNoExtension`.
  bool HasAssetNoExtension(std::string_view pathNoExtension) const noexcept;
  bool IsRequired() const noexcept { return _isRequired; }
  bool IsLocal() const noexcept { return _isLocal; }
  bundles::DownloadPriority DownloadPriority() const noexcept { return _downloadPriority; }
  int64_t Size() const noexcept { return _size; }

  // The cache version key: 0, 0, the hash of ClientVersion, the build's BundleVersion.
  platform::engine::Hash128 GetHash128() const noexcept;

  // The first asset path of `info` that begins with `urlNoExtension` and has as many '/' as it.
  static std::optional<std::string> FindUrlWithExtension(std::string_view urlNoExtension,
                                                         const BundleInfo& info);
  // `path` without the extension of its last segment ("ui/atlas.png" -> "ui/atlas").
  static std::string WithoutExtension(std::string_view path);

 private:
  std::shared_ptr<const BundleClientVersionInfo> _clientVersionInfo;  // never null
  std::string _name;
  int32_t _tag;
  AppVersion _clientVersion;
  bool _isRequired;
  bool _isLocal;
  bundles::DownloadPriority _downloadPriority;
  int64_t _size;
};

}  // namespace bundles
