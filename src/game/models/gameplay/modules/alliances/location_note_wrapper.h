#pragma once

// The cache of locations' public records. Built with the gameplay model.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class LocationNoteWrapper final : public GameplayWrapper<IGameplayModel> {
 public:
  explicit LocationNoteWrapper(IGameplayModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
