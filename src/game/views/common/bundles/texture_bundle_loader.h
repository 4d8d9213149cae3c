#pragma once

// A UI raw image whose texture comes from an asset bundle by asset url (bundle_picture_loader.h).
// The bundle service is injected at the start, so a url given before it is applied then; a raw
// image without a texture gets a new transparent one. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "game/views/common/bundles/bundle_picture_loader.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"

namespace game {

struct TextureBundlePicture {
  using Asset = platform::engine::Texture;
  using Graphic = platform::engine::RawImage;
  static constexpr std::string_view kLoggerName = "TextureBundleLoader";
  static constexpr std::string_view kNotLoadedText = "Texture wasn't loaded";
  static constexpr bool kInjectAtAwake = false;

  static platform::engine::ObjectRef<Asset>& Picture(Graphic& image) { return image.TextureRef; }
  // The layout rectangle takes the texture's size.
  static void SetNativeSize(Graphic& image, const std::shared_ptr<Asset>& texture);
  static std::shared_ptr<Asset> EmptyPicture();
};

using TextureAssetRequest = BundlePictureRequest<TextureBundlePicture>;
using ITextureBundleLoaderContext = IBundlePictureLoaderContext<TextureBundlePicture>;
using TextureBundleLoaderState = BundlePictureLoaderState<TextureBundlePicture>;
using IdleTextureBundleLoaderState = IdleBundlePictureLoaderState<TextureBundlePicture>;
using FadeOutTextureBundleLoaderState = FadeOutBundlePictureLoaderState<TextureBundlePicture>;
using WaitForLoadTextureBundleLoaderState =
    WaitForLoadBundlePictureLoaderState<TextureBundlePicture>;

extern template class BundlePictureLoaderState<TextureBundlePicture>;
extern template class IdleBundlePictureLoaderState<TextureBundlePicture>;
extern template class FadeOutBundlePictureLoaderState<TextureBundlePicture>;
extern template class WaitForLoadBundlePictureLoaderState<TextureBundlePicture>;
extern template class BundlePictureLoader<TextureBundlePicture>;

class TextureBundleLoader final : public BundlePictureLoader<TextureBundlePicture> {
 public:
  std::string _textureUrl;

  void SetTextureUrl(std::string_view url) { SetUrl(url); }

  platform::engine::RawImage* RawImage() const { return PictureGraphic(); }
  std::shared_ptr<TextureAssetRequest> TextureRequest() const { return PictureRequest(); }
  const std::string& TextureUrl() const { return _textureUrl; }
  const std::string& PictureUrl() const override { return _textureUrl; }

  ENGINE_COMPONENT(TextureBundleLoader, Component, EF(_needSetNativeSize), EF(_fadeTime),
                   EF(_progressVisualizer), EF(_textureUrl));

 protected:
  std::string& UrlField() override { return _textureUrl; }
};

}  // namespace game
