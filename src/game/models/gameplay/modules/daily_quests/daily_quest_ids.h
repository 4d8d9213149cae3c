#pragma once

// The daily quests' enumerations: a quest's kind, the player's rank and the tiers of hero levels.

#include <cstdint>
#include <string>

namespace game {

enum class DailyQuestCategoryId : int32_t {
  CollectResources = 1,
  OnlineTime = 2,
  BuildFurniture = 3,
  CraftItems = 4,
  KillMonsters = 5,
  GetLoot = 6,
};

enum class DailyQuestRankTypeId : int32_t {
  None = 0,
  Bronze = 1,
  Silver = 2,
  Gold = 3,
};

enum class DailyQuestTierTypeId : int32_t {
  I = 1,
  II = 2,
  III = 3,
  IV = 4,
  V = 5,
  VI = 6,
  VII = 7,
  VIII = 8,
  IX = 9,
  X = 10,
  XI = 11,
  XII = 12,
  XIII = 13,
  XIV = 14,
  Day0 = 1000000,
};

// Members print by name; a number without a member prints as the number.
std::string ToString(DailyQuestRankTypeId rank);
std::string ToString(DailyQuestTierTypeId tier);

namespace DailyQuestRankTypeIdExtensions {

// The highest rank: the number of ranks less one (None).
inline constexpr DailyQuestRankTypeId MaxRank = DailyQuestRankTypeId::Gold;

// The next rank; None after the highest: None, Bronze, Silver, Gold, None.
DailyQuestRankTypeId NextOrNone(DailyQuestRankTypeId rank) noexcept;

}  // namespace DailyQuestRankTypeIdExtensions

}  // namespace game
