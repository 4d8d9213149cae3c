#pragma once

// The ratings of the composite model. Built with the gameplay model.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class RatingWrapper final : public GameplayWrapper<IGameplayModel> {
 public:
  explicit RatingWrapper(IGameplayModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
