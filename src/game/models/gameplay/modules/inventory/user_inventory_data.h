#pragma once

// The player's data part of the player's own container (UserInventoryData, a part of
// UserGameData, key "in"). The container merges in place when both sides have one, else the
// incoming one is taken.

#include <cstdint>

#include "game/models/gameplay/modules/inventory/shared_user_inventory_data.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserInventoryData final : SharedUserInventoryData {
  void Update(SpUserWrapper& user, UserInventoryData& other);
  int32_t CalcHash() const;

  JSON_RECORD_BASE_DECL(UserInventoryData, SharedUserInventoryData);
};

}  // namespace game
