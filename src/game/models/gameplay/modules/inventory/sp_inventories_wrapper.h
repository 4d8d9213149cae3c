#pragma once

// The signed-in player's other item containers, over the player's data.

#include <memory>

#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"

namespace game {

class SpInventoriesWrapper final : public SpSharedWrapper<InventoriesWrapper> {
 public:
  SpInventoriesWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}
};

}  // namespace game
