#pragma once

// The cache of other players' public records. Built with the gameplay model.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class UserNoteWrapper final : public GameplayWrapper<IGameplayModel> {
 public:
  explicit UserNoteWrapper(IGameplayModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
