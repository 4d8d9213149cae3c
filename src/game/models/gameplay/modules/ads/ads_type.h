#pragma once

// The kinds of rewarded-video advertisement; they key the last watch times and the cool-downs.

#include <cstdint>
#include <string>

#include "json/contracts/enum_names.h"

namespace game {

enum class AdsType : int32_t {
  SessionChest = 1,
  Reward = 2,
  CraftingBoost = 3,
  Effects = 4,
};
JSON_ENUM(AdsType, SessionChest, Reward, CraftingBoost, Effects);

// The kind's name, or its number when it has none.
std::string ToString(AdsType type);

}  // namespace game
