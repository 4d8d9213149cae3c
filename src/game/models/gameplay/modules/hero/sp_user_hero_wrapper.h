#pragma once

// The signed-in player's hero over the hero part of the player's data.

#include <memory>

#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"

namespace game {

class SpUserHeroWrapper final : public SpSharedWrapper<UserHeroWrapper> {
 public:
  SpUserHeroWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}
};

}  // namespace game
