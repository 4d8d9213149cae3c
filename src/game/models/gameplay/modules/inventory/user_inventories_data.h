#pragma once

// The player's data part that numbers the player's containers (UserInventoriesData, a part of
// UserGameData, key "ii").

#include <cstdint>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserInventoriesData final {
  // The id the next new container gets. A reply that brings new scenes sets it to one more than
  // the container id of the scene with the highest scene id.
  int32_t NextInventoryId = 0;

  void Update(SpUserWrapper& /*user*/, UserInventoriesData& other) {
    NextInventoryId = other.NextInventoryId;
  }
  int32_t CalcHash() const { return core::Hash::Of(NextInventoryId); }

  JSON_RECORD(UserInventoriesData, JF(NextInventoryId, "i"));
};

}  // namespace game
