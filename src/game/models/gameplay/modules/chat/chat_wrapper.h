#pragma once

// The chat rooms of the composite model. Built with the gameplay model.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ChatWrapper final : public GameplayWrapper<IGameplayModel> {
 public:
  explicit ChatWrapper(IGameplayModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
