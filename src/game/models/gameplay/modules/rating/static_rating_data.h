#pragma once

// The ratings section of the static data: what a scene object or an item is worth in which
// rating, the reward chests of the places, and the hero level from which ratings are shown.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "json/record.h"

namespace game {

struct RatingInfo final {
  RatingType Type = RatingType::UserWood;
  int64_t Points = 0;
  std::optional<SceneObjectTypeId> SceneObject;
  std::optional<InventoryItemTypeId> InventoryItem;

  JSON_RECORD(RatingInfo, JF(Type, "r"), JF(Points, "p"), JF(SceneObject, "s"),
              JF(InventoryItem, "i"));
};

struct StaticRatingData {
  std::vector<RatingInfo> All;
  // The reward chest type of each place, from the first on.
  base::Dictionary<RatingType, std::vector<int32_t>> Rewards;
  int32_t MinLevelToSeeRatings = 0;

  // The first row of the object or item; none without one.
  const RatingInfo* One(SceneObjectTypeId sceneObjectTypeId) const;
  const RatingInfo* One(InventoryItemTypeId inventoryItemTypeId) const;
  // LogicException "Rewards for rating of type '{0}' were not found." without rewards of the type.
  const std::vector<int32_t>& RewardsOf(RatingType type) const;

  JSON_RECORD_DECL(StaticRatingData, JF(All, "p"), JF(Rewards, "c"), JF(MinLevelToSeeRatings, "n"));
};

}  // namespace game
