/*
 * Adapts the generic bundle picture loader to UI images. SpriteBundlePicture is the policy type:
 * it names the asset and graphic types, the texts and the static operations that the template
 * takes as its parameter. SpriteBundleLoader derives from that instantiation and adds the
 * serialized url field, which the base reaches through UrlField.
 */
#pragma once

// A UI image whose sprite comes from an asset bundle by asset url (bundle_picture_loader.h). The
// bundle service is injected at awake, and an image without a sprite shows the shared transparent
// one. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "game/views/common/bundles/bundle_picture_loader.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"

namespace game {

struct SpriteBundlePicture {
  using Asset = platform::engine::Sprite;
  using Graphic = platform::engine::Image;
  static constexpr std::string_view kLoggerName = "SpriteBundleLoader";
  static constexpr std::string_view kNotLoadedText = "Sprite wasn't loaded";
  static constexpr bool kInjectAtAwake = true;

  // Returned by mutable reference, so a caller can replace the image's sprite through it as well
  // as read it.
  static platform::engine::ObjectRef<Asset>& Picture(Graphic& image) { return image.SpriteRef; }
  // The sprite argument is ignored because the image sizes itself, so the sprite has to be
  // assigned before this call.
  static void SetNativeSize(Graphic& image, const std::shared_ptr<Asset>&) {
    image.SetNativeSize();
  }
  static std::shared_ptr<Asset> EmptyPicture();
};

using SpriteAssetRequest = BundlePictureRequest<SpriteBundlePicture>;
using IImageSpriteBundleLoaderContext = IBundlePictureLoaderContext<SpriteBundlePicture>;
using ImageSpriteBundleLoaderState = BundlePictureLoaderState<SpriteBundlePicture>;
using IdleImageSpriteBundleLoaderState = IdleBundlePictureLoaderState<SpriteBundlePicture>;
using FadeOutImageSpriteBundleLoaderState = FadeOutBundlePictureLoaderState<SpriteBundlePicture>;
using WaitForLoadImageSpriteBundleLoaderState =
    WaitForLoadBundlePictureLoaderState<SpriteBundlePicture>;
using FadeInImageSpriteBundleLoaderState = FadeInBundlePictureLoaderState<SpriteBundlePicture>;

// These declarations stop including files from instantiating the templates implicitly; the program
// needs one matching explicit instantiation definition of each, or linking fails.
extern template class BundlePictureLoaderState<SpriteBundlePicture>;
extern template class IdleBundlePictureLoaderState<SpriteBundlePicture>;
extern template class FadeOutBundlePictureLoaderState<SpriteBundlePicture>;
extern template class WaitForLoadBundlePictureLoaderState<SpriteBundlePicture>;
extern template class FadeInBundlePictureLoaderState<SpriteBundlePicture>;
extern template class BundlePictureLoader<SpriteBundlePicture>;

class SpriteBundleLoader final : public BundlePictureLoader<SpriteBundlePicture> {
 public:
  std::string _spriteUrl;

  // The 1×1 fully transparent sprite shown by an image that has none.
  static const std::shared_ptr<platform::engine::Sprite>& NullSprite();

  void SetSpriteUrl(std::string_view url) { SetUrl(url); }

  platform::engine::Image* Image() const { return PictureGraphic(); }
  std::shared_ptr<SpriteAssetRequest> SpriteRequest() const { return PictureRequest(); }
  // Answers with the base's LastUrl, not with the _spriteUrl field.
  const std::string& SpriteUrl() const { return LastUrl(); }
  const std::string& PictureUrl() const override { return LastUrl(); }

  ENGINE_COMPONENT(SpriteBundleLoader, Component, EF(_needSetNativeSize), EF(_fadeTime),
                   EF(_progressVisualizer), EF(_spriteUrl));

 protected:
  std::string& UrlField() override { return _spriteUrl; }
};

}  // namespace game
