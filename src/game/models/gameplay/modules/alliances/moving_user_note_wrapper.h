#pragma once

// The cache of moving players' public records. Built with the gameplay model.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class MovingUserNoteWrapper final : public GameplayWrapper<IGameplayModel> {
 public:
  explicit MovingUserNoteWrapper(IGameplayModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
