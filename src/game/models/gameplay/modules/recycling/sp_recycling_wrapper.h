#pragma once

// The recycling of the player's items. Built with the gameplay model only.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class SpRecyclingWrapper : public GameplayWrapper<IGameplayModel> {
 public:
  explicit SpRecyclingWrapper(IGameplayModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
