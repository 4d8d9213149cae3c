#pragma once

// Bindings that set the asset url of a bundle-backed sprite or texture loader from a view-model
// text property. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "core/view_models/property.h"
#include "core/views/single_binding.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "game/views/common/bundles/texture_bundle_loader.h"
#include "platform/engine/component_registry.h"

namespace game {

// A non-empty value is the url when BundlePath is empty, else BundlePath + "/" + value.
class SpriteBundleBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  std::string BundlePath;
  // The loader of this object when empty at awake.
  platform::engine::ObjectRef<SpriteBundleLoader> _spriteBundleLoader;

  ENGINE_COMPONENT(SpriteBundleBinding, SingleBinding, EF(BundlePath), EF(_spriteBundleLoader));

 protected:
  void OnAwake() override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _textureName = nullptr; }

 private:
  void OnChanged();

  std::shared_ptr<core::ViewProperty<std::optional<std::string>>> _textureName;
};

// The url is always BundlePath + "/" + a non-empty value; the loader is this object's, taken at
// the start, when the current value is applied too.
class TextureBundleBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  std::string BundlePath;

  ENGINE_COMPONENT(TextureBundleBinding, SingleBinding, EF(BundlePath));

 protected:
  void OnStarting() override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _textureName = nullptr; }

 private:
  void OnChanged();

  std::shared_ptr<core::ViewProperty<std::optional<std::string>>> _textureName;
  platform::engine::ObjectRef<TextureBundleLoader> _textureBundleLoader;
};

}  // namespace game
