/*
 * Composes the address of a bundle file and cuts a url back to a bare name. The wrapper keeps the
 * values shared by all its bundles, takes the others from each BundleInfo and passes both to its
 * builder. The name cutter works on text alone.
 */
#include "bundles/bundle_url_builder.h"

#include <utility>

#include "base/format.h"
#include "bundles/bundle_info.h"
#include "platform/engine/application.h"

namespace bundles {

std::string DefaultBundleUrlBuilder::Build(std::string_view cdnBaseUrl, std::string_view bundleName,
                                           const AppVersion& clientVersion, int32_t bundleVersion,
                                           TextureCompressionType textureCompressionType) const {
  // Places 1 and 2 are used twice, as folders and in the file name: ui_icons at 1.89.0 ends in
  // /ui_icons_1.89.0.bundle.
  return base::Format("{0}/{1}/{2}/{3}/{4}-{5}/{1}_{2}", cdnBaseUrl, bundleName,
                      clientVersion.ToString(), bundleVersion, GetPlatform(),
                      textureCompressionType) +
         std::string(kBundleFileExtension);
}

std::string DefaultBundleUrlBuilder::GetPlatform() {
  return platform::engine::Application::Platform();
}

BundleUrlBuilderWrapper::BundleUrlBuilderWrapper(
    std::string cdnBaseUrl, TextureCompressionType textureCompressionType,
    std::shared_ptr<const IBundleUrlBuilder> implementation)
    : _cdnBaseUrl(std::move(cdnBaseUrl)),
      _textureCompressionType(textureCompressionType),
      _implementation(std::move(implementation)) {}

std::string BundleUrlBuilderWrapper::Build(const BundleInfo& info) const {
  return _implementation->Build(_cdnBaseUrl, info.Name(), info.ClientVersion(),
                                info.ClientVersionInfo().BundleVersion, _textureCompressionType);
}

std::string BundleFileNameWithoutExtension(std::string_view url) {
  // The query goes first, since a slash or dot inside it would mislead the searches below.
  const auto query = url.find_first_of("?#");
  if (query != std::string_view::npos) url = url.substr(0, query);
  const auto slash = url.rfind('/');
  if (slash != std::string_view::npos) url = url.substr(slash + 1);
  // Only the last dot cuts, which keeps those of the version.
  const auto dot = url.rfind('.');
  if (dot != std::string_view::npos) url = url.substr(0, dot);
  return std::string(url);
}

}  // namespace bundles
