#pragma once

// The activity choices of the ratings window. The numbers of the activities are those of
// RatingType; Juniors lists the junior tops of every activity.

#include <cstdint>
#include <string>

#include "game/models/common/enum_member_name.h"
#include "json/contracts/enum_names.h"

namespace game {

enum class RatingFilterType : int32_t {
  Wood = 1,
  Stone = 2,
  Craftsman = 3,
  KillingAnimals = 4,
  Food = 5,
  Distance = 6,
  KillingUndead = 7,
  Juniors = 9,
};
JSON_ENUM(RatingFilterType, Wood, Stone, Craftsman, KillingAnimals, Food, Distance, KillingUndead,
          Juniors);

// The member's name ("KillingAnimals"); a value without a member as its number.
inline std::string ToString(RatingFilterType value) { return EnumMemberName(value); }

}  // namespace game
