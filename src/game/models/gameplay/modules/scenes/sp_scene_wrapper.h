#pragma once

// One of the signed-in player's scenes with its kind and its availability record.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/scenes/scene_availability.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"

namespace game {

enum class SceneKind : int32_t {
  Sector = 0,
  Pve = 1,
  Wizard = 2,
  Pvp = 3,
};

class ISpSceneWrapperReadonly : public virtual ISceneWrapperReadonly {
 public:
  virtual SceneKind Kind() const = 0;
};

class SpSceneWrapper final : public SceneWrapper, public virtual ISpSceneWrapperReadonly {
 public:
  SpSceneWrapper(std::shared_ptr<Scene> scene, int64_t userId, SceneKind kind)
      : SceneWrapper(std::move(scene), userId), _kind(kind) {}

  SceneKind Kind() const override { return _kind; }

  // The scene's availability record; null until the scene model gives the scene one.
  ISceneAvailability* Availability() const noexcept { return _availability.get(); }
  void SetAvailability(std::shared_ptr<ISceneAvailability> availability) {
    _availability = std::move(availability);
  }

 private:
  const SceneKind _kind;
  std::shared_ptr<ISceneAvailability> _availability;
};

}  // namespace game
