/*
 * Merges and hashes the player's data part by handing both jobs to the inherited Inventory.
 */
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserInventoryData);

namespace game {

void UserInventoryData::Update(SpUserWrapper& user, UserInventoryData& other) {
  // The incoming container is moved from, so other.Inventory must not be relied on afterwards.
  UpdatableExtensions::Update(user, Inventory, std::move(other.Inventory));
}

int32_t UserInventoryData::CalcHash() const { return core::Hash::Of(Inventory); }

}  // namespace game
