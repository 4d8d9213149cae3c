#pragma once

// The tracked part of the world map. Built with the gameplay model.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class TrackedMapWrapper final : public GameplayWrapper<IGameplayModel> {
 public:
  explicit TrackedMapWrapper(IGameplayModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
