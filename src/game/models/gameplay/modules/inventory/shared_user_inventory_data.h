#pragma once

// The player's own container as the rules shared with the server read it; the player's data
// holds the derived UserInventoryData.

#include <memory>

#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "json/record.h"

namespace game {

struct SharedUserInventoryData {
  // The pockets, equipment, furniture, workshop and backpack storages.
  std::shared_ptr<InventoryContainer> Inventory;

  JSON_RECORD(SharedUserInventoryData, JF(Inventory, "p"));
};

}  // namespace game
