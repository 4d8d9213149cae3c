#pragma once

// The hero's equipment, a part of the player's model.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpEquipmentWrapper : public UserGameplayWrapper {
 public:
  SpEquipmentWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

}  // namespace game
