/*
 * Answers lookups in the static ratings data by scanning All in its stored order or by finding a
 * type in Rewards. An object or item without a row is an ordinary nullptr, while a rating type
 * without rewards throws.
 */
#include "game/models/gameplay/modules/rating/static_rating_data.h"

#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "json/record_define.h"

namespace game {

const RatingInfo* StaticRatingData::One(SceneObjectTypeId sceneObjectTypeId) const {
  for (const RatingInfo& info : All) {
    // An unset optional never equals an id, so rows that name no scene object are passed over.
    if (info.SceneObject == sceneObjectTypeId) return &info;
  }
  return nullptr;
}

const RatingInfo* StaticRatingData::One(InventoryItemTypeId inventoryItemTypeId) const {
  for (const RatingInfo& info : All) {
    if (info.InventoryItem == inventoryItemTypeId) return &info;
  }
  return nullptr;
}

const std::vector<int32_t>& StaticRatingData::RewardsOf(RatingType type) const {
  auto found = Rewards.find(type);
  if (found == Rewards.end()) {
    throw core::LogicException(
        base::Format("Rewards for rating of type '{0}' were not found.", ToString(type)));
  }
  // Refers to the list inside Rewards, so it is valid only while that entry stays; an empty list
  // is returned, not treated as missing.
  return found->second;
}

}  // namespace game

JSON_RECORD_DEFINE(game::StaticRatingData);
