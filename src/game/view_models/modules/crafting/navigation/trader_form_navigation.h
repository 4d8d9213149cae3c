#pragma once

// Opens a personal trader's form "TraderForm" on the Forms layer.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class TraderFormNavigation final : public core::FormNavigation<TraderFormNavigation> {
 public:
  TraderFormNavigation(int32_t ownerId, std::shared_ptr<SceneObjectPlace> collectorPlace)
      : FormNavigation("TraderForm"),
        _ownerId(ownerId),
        _collectorPlace(std::move(collectorPlace)) {}

  // The trader in the current scene.
  int32_t OwnerId() const noexcept { return _ownerId; }
  // Where the player stood; every command of the trader form carries it as the player's place.
  const std::shared_ptr<SceneObjectPlace>& CollectorPlace() const noexcept {
    return _collectorPlace;
  }

 private:
  int32_t _ownerId;
  std::shared_ptr<SceneObjectPlace> _collectorPlace;
};

}  // namespace game
