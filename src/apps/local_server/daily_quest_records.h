#pragma once

// The player's daily quests ("dq" of the player's data) as the local server keeps them, and the
// daily quest rows of its static data.

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "json/record.h"

namespace local_server {

// An entry of a list kind: an item or object type and its count (counted or required).
struct DailyQuestEntry {
  int32_t TypeId = 0;
  int32_t Count = 0;
  JSON_RECORD(DailyQuestEntry, JF(TypeId, "i"), JF(Count, "c"));
};

// A quest's progress, or a rank row's requirement, of one kind: the list kinds hold their entries
// under "i" (collected resources, crafted items), "b" (built furniture; a kill's requirement) or
// "k" (a kill's progress); stay online counts seconds, loot times.
struct DailyQuestAmounts {
  std::optional<std::vector<DailyQuestEntry>> Items;
  std::optional<std::vector<DailyQuestEntry>> Buildings;
  std::optional<std::vector<DailyQuestEntry>> Kills;
  std::optional<double> Seconds;
  std::optional<int32_t> Times;
  JSON_RECORD(DailyQuestAmounts, JF(Items, "i"), JF(Buildings, "b"), JF(Kills, "k"),
              JF(Seconds, "s"), JF(Times, "t"));
};

struct DailyQuestRewardRecord {
  int32_t Rank = 0;
  std::optional<int32_t> ChestTypeId;
  JSON_RECORD(DailyQuestRewardRecord, JF(Rank, "r"), JF(ChestTypeId, "c"));
};

struct DailyQuestRecord {
  int32_t Id = 0;
  int32_t TypeId = 0;
  bool IsRewardTaken = false;
  std::optional<DailyQuestAmounts> Collect;
  std::optional<DailyQuestAmounts> Online;
  std::optional<DailyQuestAmounts> Build;
  std::optional<DailyQuestAmounts> Kill;
  std::optional<DailyQuestAmounts> Craft;
  std::optional<DailyQuestAmounts> Loot;
  JSON_RECORD(DailyQuestRecord, JF(Id, "i"), JF(TypeId, "t"), JF(IsRewardTaken, "r"),
              JF(Collect, "c"), JF(Online, "o"), JF(Build, "b"), JF(Kill, "k"), JF(Craft, "f"),
              JF(Loot, "l"));
};

// Ranks: 0 none, 1 bronze, 2 silver, 3 gold; tier 1000000 is the first day's.
struct DailyQuestsSection {
  std::optional<int32_t> ActiveTierTypeId;
  int32_t Rank = 0;
  std::vector<DailyQuestRecord> ActiveQuests;
  std::optional<DailyQuestRewardRecord> TotalCompletionReward;
  bool IsTotalCompletionRewardTaken = false;
  int32_t RerollsCount = 0;
  JSON_RECORD_DECL(DailyQuestsSection, JF(ActiveTierTypeId, "t"), JF(Rank, "a"),
                   JF(ActiveQuests, "q"), JF(TotalCompletionReward, "w"),
                   JF(IsTotalCompletionRewardTaken, "r"), JF(RerollsCount, "e"));
};

// What a quest type asks for at one rank, and its reward there.
struct DailyQuestRankRow {
  int32_t Id = 0;
  std::optional<DailyQuestRewardRecord> Reward;
  std::optional<DailyQuestAmounts> Collect;
  std::optional<DailyQuestAmounts> Online;
  std::optional<DailyQuestAmounts> Build;
  std::optional<DailyQuestAmounts> Kill;
  std::optional<DailyQuestAmounts> Craft;
  std::optional<DailyQuestAmounts> Loot;
  JSON_RECORD(DailyQuestRankRow, JF(Id, "i"), JF(Reward, "r"), JF(Collect, "c"), JF(Online, "o"),
              JF(Build, "b"), JF(Kill, "k"), JF(Craft, "f"), JF(Loot, "l"));
};

struct DailyQuestTypeRow {
  int32_t Id = 0;
  int32_t CategoryId = 0;
  std::vector<DailyQuestRankRow> Ranks;
  const DailyQuestRankRow* Rank(int32_t rank) const;
  JSON_RECORD(DailyQuestTypeRow, JF(Id, "i"), JF(CategoryId, "t"), JF(Ranks, "a"));
};

struct DailyQuestTierRow {
  int32_t Id = 0;
  int32_t MinLevel = 0;
  int32_t MaxLevel = 0;
  std::vector<DailyQuestTypeRow> Quests;
  std::vector<DailyQuestRewardRecord> TotalCompletionRewards;
  JSON_RECORD(DailyQuestTierRow, JF(Id, "i"), JF(MinLevel, "n"), JF(MaxLevel, "x"), JF(Quests, "t"),
              JF(TotalCompletionRewards, "r"));
};

// The static daily quests ("dq").
struct DailyQuestRows {
  std::vector<DailyQuestTierRow> Tiers;
  int32_t DailyCount = 0;  // quests in a daily set
  PriceRow RerollPrice;
  int32_t MaxRerollsCount = 0;
  JSON_RECORD(DailyQuestRows, JF(Tiers, "t"), JF(DailyCount, "c"), JF(RerollPrice, "p"),
              JF(MaxRerollsCount, "m"));
};

}  // namespace local_server
