#pragma once

// Fields of configuration assets that refer to a built-in resource by path: {"ResourcePath":
// "Prefabs/Hud/Compass"} in a JSON record, or the same field on a template. Main thread (the
// resource manager's).

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/views/services/resource_manager.h"
#include "json/record.h"
#include "platform/engine/animation_clip.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"

namespace game {

template <class T>
class ResourceLink {
 public:
  std::string ResourcePath;

  bool HasResourcePath() const { return !ResourcePath.empty(); }

  // The resource at ResourcePath as a T, from the resource manager without caching. False, with
  // `resource` empty, when none comes back: no path, nothing at the path, or another type there.
  bool TryGetResource(core::ResourceManager& resourceManager, std::shared_ptr<T>& resource) const {
    resource = nullptr;
    if (!HasResourcePath()) return false;
    try {
      resource = resourceManager.GetResource<T>(ResourcePath, false);
    } catch (const base::InvalidOperationException&) {
      return false;  // "Cannot load prefab: {0}"
    }
    return resource != nullptr;
  }

  JSON_RECORD(ResourceLink, JF(ResourcePath));
  ENGINE_RECORD(ResourceLink, EF(ResourcePath));
};

class GameObjectResourceLink final : public ResourceLink<platform::engine::GameObject> {};

class AnimationClipResourceLink final : public ResourceLink<platform::engine::AnimationClip> {};

}  // namespace game
