#pragma once

// The player's data part of the hero's container (UserInventoryData, a part of UserGameData): the
// player's own container. Its module adds the rest; the container merges in place when both sides
// have one, else the incoming one is taken.

#include <cstdint>
#include <memory>

#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserInventoryData final {
  std::shared_ptr<InventoryContainer> Inventory;

  void Update(SpUserWrapper& user, UserInventoryData& other) {
    UpdatableExtensions::Update(user, Inventory, other.Inventory);
  }
  int32_t CalcHash() const { return 0; }

  JSON_RECORD_DECL(UserInventoryData, JF(Inventory, "p"));
};

}  // namespace game
