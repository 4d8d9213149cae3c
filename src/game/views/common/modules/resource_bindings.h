#pragma once

// Bindings whose view-model text names a resource of the application's built-in resources,
// joined to ResourcesPath ("Ui/Hud" + "Compass" is "Ui/Hud/Compass") and taken from the resource
// manager without caching: a module loader's template, an image's sprite, a raw image's texture.
// The resources layer confines the joined path to the resources. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "core/app/services.h"
#include "core/view_models/property.h"
#include "core/views/services/resource_manager.h"
#include "core/views/single_binding.h"
#include "game/views/common/modules/module_loader.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"

namespace game {

// Each change sets the target loader's template and loads it; while the loader still holds an
// instance, the new template waits for its next load. A name with no template fails in the
// resource manager.
class ModuleLoaderBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<game::ModuleLoader> ModuleLoader;  // the target
  std::string ResourcesPath;                                     // may be empty

  ENGINE_COMPONENT(ModuleLoaderBinding, SingleBinding, EF(ModuleLoader), EF(ResourcesPath));

 protected:
  void GetServices(core::Services& services) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;

 private:
  void OnChanged();

  std::shared_ptr<core::ViewProperty<std::optional<std::string>>> _resourceName;
  core::Dep<core::ResourceManager> _resourceManager;
};

// Shows the sprite the text names; an empty text ("Sprite name not set properly. Default sprite
// is set") or a missing sprite ("Could not load sprite. Default sprite is set. Error = {0}") shows
// DefaultSprite.
class SpriteLoader final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<platform::engine::Image> ImageReceiver;
  platform::engine::ObjectRef<platform::engine::Sprite> DefaultSprite;
  std::string ResourcesPath;

  ENGINE_COMPONENT(SpriteLoader, SingleBinding, EF(ImageReceiver), EF(DefaultSprite),
                   EF(ResourcesPath));

 protected:
  void GetServices(core::Services& services) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;

 private:
  void OnChanged();

  std::shared_ptr<core::ViewProperty<std::optional<std::string>>> _textureName;
  core::Dep<core::ResourceManager> _resourceManager;
};

// Shows the texture the text names; an empty text shows DefaultTexture2D, a missing texture fails
// in the resource manager.
class TextureLoader final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<platform::engine::RawImage> ImageReceiver;
  platform::engine::ObjectRef<platform::engine::Texture> DefaultTexture2D;
  std::string ResourcesPath;

  ENGINE_COMPONENT(TextureLoader, SingleBinding, EF(ImageReceiver), EF(DefaultTexture2D),
                   EF(ResourcesPath));

 protected:
  void GetServices(core::Services& services) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _textueName = nullptr; }

 private:
  void OnChanged();

  std::shared_ptr<core::ViewProperty<std::optional<std::string>>> _textueName;
  core::Dep<core::ResourceManager> _resourceManager;
};

}  // namespace game
