/*
 * Hands out the blank sprite for images without a picture; the sprite is shared, so a change to it
 * would show in each of them.
 */
#include "game/views/common/bundles/sprite_bundle_loader.h"

namespace game {

std::shared_ptr<platform::engine::Sprite> SpriteBundlePicture::EmptyPicture() {
  return SpriteBundleLoader::NullSprite();
}

const std::shared_ptr<platform::engine::Sprite>& SpriteBundleLoader::NullSprite() {
  // Built once, on the first call.
  static const std::shared_ptr<platform::engine::Sprite> sprite = [] {
    auto texture = std::make_shared<platform::engine::Texture>("NullTexture", 1, 1);
    return std::make_shared<platform::engine::Sprite>("NullSprite",
                                                      platform::engine::Rect{0, 0, 1, 1}, texture);
  }();
  return sprite;
}

}  // namespace game
