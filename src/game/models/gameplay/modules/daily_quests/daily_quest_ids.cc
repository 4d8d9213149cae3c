/*
 * Turns rank and tier values into text and steps a rank to the next one. Values without a name
 * print as plain numbers, so an unknown one can still appear in a message.
 */
#include "game/models/gameplay/modules/daily_quests/daily_quest_ids.h"

namespace game {

std::string ToString(DailyQuestRankTypeId rank) {
  switch (rank) {
    case DailyQuestRankTypeId::None:
      return "None";
    case DailyQuestRankTypeId::Bronze:
      return "Bronze";
    case DailyQuestRankTypeId::Silver:
      return "Silver";
    case DailyQuestRankTypeId::Gold:
      return "Gold";
  }
  return std::to_string(static_cast<int32_t>(rank));
}

std::string ToString(DailyQuestTierTypeId tier) {
  static constexpr const char* kNames[] = {"I",    "II", "III", "IV", "V",   "VI",   "VII",
                                           "VIII", "IX", "X",   "XI", "XII", "XIII", "XIV"};
  const auto value = static_cast<int32_t>(tier);
  if (value >= 1 && value <= 14) return kNames[value - 1];
  if (tier == DailyQuestTierTypeId::Day0) return "Day0";
  return std::to_string(value);
}

namespace DailyQuestRankTypeIdExtensions {

DailyQuestRankTypeId NextOrNone(DailyQuestRankTypeId rank) noexcept {
  const int32_t next = static_cast<int32_t>(rank) + 1;
  // Gold is 3, so its successor 4 exceeds MaxRank and becomes None; Silver gives 3, Gold.
  if (next < 0 || next > static_cast<int32_t>(MaxRank)) return DailyQuestRankTypeId::None;
  return static_cast<DailyQuestRankTypeId>(next);
}

}  // namespace DailyQuestRankTypeIdExtensions

}  // namespace game
