#pragma once

// The player's bank storage.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpBankStorageWrapper : public UserGameplayWrapper {
 public:
  SpBankStorageWrapper(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

}  // namespace game
