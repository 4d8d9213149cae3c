#pragma once

// The signed-in player's item containers: found by id among the transports' container, the
// player's own and the scenes' (home sector, onboarding scene, PvP scene, then the PvE scenes),
// in this order, and the counter of container ids.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"

namespace game {

class SpInventoryWrapper;

class SpInventoriesWrapper final : public SpSharedWrapper<InventoriesWrapper> {
 public:
  SpInventoriesWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}

  // The container wrapper with the id, or null.
  SpInventoryWrapper* One(int32_t id) const;
  // One, or LogicException of code 0 "Inventory with id '{0}' was not found.".
  SpInventoryWrapper& Required(int32_t id) const;

  // The player's data part of the containers; null without one.
  UserInventoriesData* Data() const;
  // UserInventoriesData.NextInventoryId; InvalidOperationException without the part.
  int32_t NextInventoryId() const;
  void SetNextInventoryId(int32_t value);

 protected:
  InventoryWrapper* OneImpl(int32_t id) const override;
};

}  // namespace game
