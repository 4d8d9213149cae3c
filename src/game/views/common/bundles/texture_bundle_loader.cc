/*
 * Fits a raw image's layout rectangle to its texture and makes blank textures.
 */
#include "game/views/common/bundles/texture_bundle_loader.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace game {

void TextureBundlePicture::SetNativeSize(
    platform::engine::RawImage& image, const std::shared_ptr<platform::engine::Texture>& texture) {
  if (!texture) return;
  if (auto rect = image.Owner().GetComponent<platform::engine::RectTransform>()) {
    // A 256×128 texture gives a size delta of {256, 128}.
    rect->SetSizeDelta(
        {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
  }
}

std::shared_ptr<platform::engine::Texture> TextureBundlePicture::EmptyPicture() {
  // Each call allocates a new texture, unlike the shared null sprite.
  return std::make_shared<platform::engine::Texture>("Transparent", 1, 1);
}

}  // namespace game
