#pragma once

// The player's rewarded-video ads.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpAdsWrapper : public UserGameplayWrapper {
 public:
  SpAdsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}
};

}  // namespace game
