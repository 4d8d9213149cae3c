#pragma once

// Where a bundle file lies: "{0}/{1}/{2}/{3}/{4}-{5}/{1}_{2}" + ".bundle" (base address, bundle
// name, the client version whose build was chosen, bundle version, the engine's platform name,
// the texture compression), on the CDN and in the local bundle folder alike. The builder checks
// nothing; the names it is given are checked where they come in (the storage and the loader).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bundles/app_version.h"
#include "bundles/bundle_manifest.h"

namespace bundles {

class BundleInfo;

// The suffix under which bundle files are published and shipped.
inline constexpr std::string_view kBundleFileExtension = ".bundle";

class IBundleUrlBuilder {
 public:
  virtual ~IBundleUrlBuilder() = default;
  virtual std::string Build(std::string_view cdnBaseUrl, std::string_view bundleName,
                            const AppVersion& clientVersion, int32_t bundleVersion,
                            TextureCompressionType textureCompressionType) const = 0;
};

class DefaultBundleUrlBuilder final : public IBundleUrlBuilder {
 public:
  std::string Build(std::string_view cdnBaseUrl, std::string_view bundleName,
                    const AppVersion& clientVersion, int32_t bundleVersion,
                    TextureCompressionType textureCompressionType) const override;
  // The running platform as the engine names it ("Linux").
  static std::string GetPlatform();
};

class BundleUrlBuilderWrapper final {
 public:
  BundleUrlBuilderWrapper(std::string cdnBaseUrl, TextureCompressionType textureCompressionType,
                          std::shared_ptr<const IBundleUrlBuilder> implementation =
                              std::make_shared<DefaultBundleUrlBuilder>());

  const std::string& CdnBaseUrl() const noexcept { return _cdnBaseUrl; }
  std::string Build(const BundleInfo& info) const;

 private:
  std::string _cdnBaseUrl;
  TextureCompressionType _textureCompressionType;
  std::shared_ptr<const IBundleUrlBuilder> _implementation;
};

// The file name of a url without its extension ("ui_icons_1.89.0"), as the timing lines name it.
std::string BundleFileNameWithoutExtension(std::string_view url);

}  // namespace bundles
