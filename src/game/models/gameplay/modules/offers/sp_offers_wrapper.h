#pragma once

// The player's store offers.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpOffersWrapper : public UserGameplayWrapper {
 public:
  SpOffersWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

}  // namespace game
