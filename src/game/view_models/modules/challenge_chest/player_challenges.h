#pragma once

// The player's challenges part, as every screen of the challenge chest reads it.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

// Null without a player.
inline const ISpChallengesWrapperReadonly* PlayerChallenges(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Challenges() : nullptr;
}

}  // namespace game
