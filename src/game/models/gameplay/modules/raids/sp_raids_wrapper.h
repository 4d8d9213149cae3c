#pragma once

// The player's raids.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpRaidsWrapper : public UserGameplayWrapper {
 public:
  SpRaidsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The chest-opening orders.
  SpRaidsOrdersWrapper& Orders() noexcept { return _orders; }

 private:
  SpRaidsOrdersWrapper _orders;
};

}  // namespace game
