#pragma once

// One row of the ratings window's lists, as the loaders make it
// (RatingItemViewModel::SettableData).

#include <cstdint>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"

namespace game {

struct RatingItemSettableData {
  int32_t Number = 0;  // the 1-based place shown; 0 for juniors
  InventoryItemTypeId Prize = InventoryItemTypeId::Empty;
  int32_t PrizeCount = 0;
  bool IsNewbie = false;  // a juniors' row
  int64_t UserId = 0;
  bool IsNewRecord = false;
  int64_t PointCount = 0;
  int32_t TakePlaceCount = 0;  // first places in a row
  ::game::RatingType RatingType = ::game::RatingType::UserWood;

  bool operator==(const RatingItemSettableData&) const = default;
};

}  // namespace game
