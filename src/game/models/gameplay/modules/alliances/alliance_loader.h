#pragma once

// Loads the player's alliance when the model needs one; the alliance module implements it.

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class IAllianceLoader {
 public:
  virtual ~IAllianceLoader() = default;

  // The user thread's turn, with the tick's edit guard: starts loading the player's alliance
  // when one is needed and none is loading, and returns at once otherwise.
  virtual void TryLoad(core::GuardRef<IGameplayModel> guard) = 0;
};

}  // namespace game
