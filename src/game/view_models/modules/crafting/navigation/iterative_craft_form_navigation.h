#pragma once

// Opens an iterative workstation's form "IterativeCraftForm" on the Forms layer.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class IterativeCraftFormNavigation final
    : public core::FormNavigation<IterativeCraftFormNavigation> {
 public:
  // The place comes first.
  IterativeCraftFormNavigation(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t objectId)
      : FormNavigation("IterativeCraftForm"),
        _objectId(objectId),
        _playerPlace(std::move(playerPlace)) {}

  // The workstation in the current scene.
  int32_t ObjectId() const noexcept { return _objectId; }
  // Where the player stands.
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }

 private:
  int32_t _objectId;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
