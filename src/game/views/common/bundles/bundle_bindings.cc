/*
 * Joins a bound texture name to BundlePath and hands it to a loader component as its url. Bind
 * finds the property and subscribes; a change runs OnChanged, which skips an empty name, so the
 * loader keeps its earlier url.
 */
#include "game/views/common/bundles/bundle_bindings.h"

#include "platform/engine/game_object.h"

namespace game {

void SpriteBundleBinding::OnAwake() {
  // A loader already set in the field takes precedence over the one on this object.
  if (!_spriteBundleLoader.Get()) _spriteBundleLoader = Owner().GetComponent<SpriteBundleLoader>();
}

void SpriteBundleBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _textureName = pathwalker.FindProperty<std::optional<std::string>>(&Path);
  subscriber.Subscribe(_textureName, [this] { OnChanged(); });
}

void SpriteBundleBinding::OnChanged() {
  if (!_textureName) return;
  const std::string value = _textureName->Value().value_or("");
  auto loader = _spriteBundleLoader.Get();
  if (value.empty() || !loader) return;
  loader->SetSpriteUrl(BundlePath.empty() ? value : BundlePath + "/" + value);
}

void TextureBundleBinding::OnStarting() {
  _textureBundleLoader = Owner().GetComponent<TextureBundleLoader>();
  // OnChanged returns early while the loader is unknown, so a name bound before the start is
  // applied here.
  OnChanged();
}

void TextureBundleBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _textureName = pathwalker.FindProperty<std::optional<std::string>>(&Path);
  subscriber.Subscribe(_textureName, [this] { OnChanged(); });
}

void TextureBundleBinding::OnChanged() {
  auto loader = _textureBundleLoader.Get();
  if (!loader || !_textureName) return;
  const std::string value = _textureName->Value().value_or("");
  if (value.empty()) return;
  loader->SetTextureUrl(BundlePath + "/" + value);
}

}  // namespace game
