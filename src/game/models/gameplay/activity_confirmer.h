#pragma once

// Confirms the player's activity to the server when nothing else did lately, so the bound of the
// time-driven statistics moves on.

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class IActivityConfirmer {
 public:
  virtual ~IActivityConfirmer() = default;

  // The user thread's turn, with the tick's edit guard.
  virtual void TryConfirm(core::GuardRef<IGameplayModel> guard) = 0;
};

}  // namespace game
