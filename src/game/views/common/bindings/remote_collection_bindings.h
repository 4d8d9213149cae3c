#pragma once

// Bindings that pick an asset bundle name from their list by an integer member and hand it to a
// bundle-backed loader: a template or a sprite. Main thread only.

#include <string>

#include "game/views/common/bindings/multi_value_bindings.h"
#include "game/views/common/bundles/prefab_bundle_loader.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace game {

// The picked name goes to Loader's template url; nothing without a loader.
class RemotePrefabCollectionBinding final : public MultiValueBinding<std::string> {
 public:
  platform::engine::ObjectRef<PrefabBundleLoader> Loader;

  ENGINE_COMPONENT(RemotePrefabCollectionBinding, MultiValueBinding, EF(Loader));

 protected:
  void SetNewValue(const std::string& value) override;
};

// The picked name goes to Loader's sprite url; nothing without a loader.
class RemoteSpriteCollectionBinding final : public MultiValueBinding<std::string> {
 public:
  platform::engine::ObjectRef<SpriteBundleLoader> Loader;

  ENGINE_COMPONENT(RemoteSpriteCollectionBinding, MultiValueBinding, EF(Loader));

 protected:
  void SetNewValue(const std::string& value) override;
};

}  // namespace game
