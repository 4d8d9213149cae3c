#pragma once

// The player's session chests.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpSessionChestsWrapper : public UserGameplayWrapper {
 public:
  SpSessionChestsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}
};

}  // namespace game
