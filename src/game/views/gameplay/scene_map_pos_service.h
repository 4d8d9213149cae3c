#pragma once

// The registry of the scene objects' views by scene object id, as the sound service reads it.
// The actors' views implement and register it.

#include <cstdint>
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace game {

class ISceneObjectView {
 public:
  virtual ~ISceneObjectView() = default;
  // The engine object the object's sounds are posted on; may be none.
  virtual std::shared_ptr<platform::engine::GameObject> SoundEventTarget() const = 0;
  virtual platform::engine::Transform& Transform() const = 0;
};

class ISceneMapPosService {
 public:
  virtual ~ISceneMapPosService() = default;
  // The registered view of the scene object with that id, or none.
  virtual std::shared_ptr<ISceneObjectView> Get(int32_t id) = 0;
};

}  // namespace game
