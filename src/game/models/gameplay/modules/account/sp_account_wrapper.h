#pragma once

// The player's account: currencies and purchases.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpAccountWrapper : public UserGameplayWrapper {
 public:
  SpAccountWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}
};

}  // namespace game
