#pragma once

// The player's challenges ("ch" of the player's data) as the local server keeps them, and the
// challenge type rows its rules read.

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

// One entry of a goal's list: a placed object, an item, an npc, a resource, a chest or a location.
// Only the members the entry's kind uses are present.
struct ChallengeGoalEntry {
  std::optional<int32_t> TypeId;
  std::optional<int32_t> WeaponTypeId;
  std::optional<int32_t> AttackTypeId;
  std::optional<std::vector<int32_t>> SceneTypeIds;
  std::optional<int32_t> RequiredCount;
  std::optional<int32_t> CompletedCount;
  std::optional<bool> IsBuilt;
  std::optional<bool> IsVisited;
  JSON_RECORD(ChallengeGoalEntry, JF(TypeId, "t"), JF(WeaponTypeId, "w"), JF(AttackTypeId, "a"),
              JF(SceneTypeIds, "s"), JF(RequiredCount, "r"), JF(CompletedCount, "c"),
              JF(IsBuilt, "b"), JF(IsVisited, "v"));
};

// A goal made of a list: built objects ("o"), crafted items, locations or resources ("i"), npcs
// ("n") or chests ("c").
struct ChallengeListGoal {
  std::optional<std::vector<ChallengeGoalEntry>> Objects;
  std::optional<std::vector<ChallengeGoalEntry>> Items;
  std::optional<std::vector<ChallengeGoalEntry>> Npcs;
  std::optional<std::vector<ChallengeGoalEntry>> Chests;
  JSON_RECORD(ChallengeListGoal, JF(Objects, "o"), JF(Items, "i"), JF(Npcs, "n"), JF(Chests, "c"));
};

struct ChallengeCountGoal {
  int32_t RequiredCount = 0;
  int32_t CompletedCount = 0;
  JSON_RECORD(ChallengeCountGoal, JF(RequiredCount, "r"), JF(CompletedCount, "c"));
};

struct ChallengeAmountGoal {
  double RequiredAmount = 0;
  double CompletedAmount = 0;
  JSON_RECORD(ChallengeAmountGoal, JF(RequiredAmount, "r"), JF(CompletedAmount, "c"));
};

// A daily challenge's goal: one of its kinds is set.
struct DailyChallengeGoalRecord {
  std::optional<ChallengeListGoal> Collect;
  std::optional<ChallengeListGoal> Kill;
  std::optional<ChallengeListGoal> Loot;
  std::optional<ChallengeCountGoal> Complete;
  std::optional<ChallengeCountGoal> LearnBlueprint;
  std::optional<ChallengeAmountGoal> GainXp;
  std::optional<ChallengeAmountGoal> BeOnline;
  std::optional<ChallengeCountGoal> OpenSessionChest;
  std::optional<ChallengeListGoal> Visit;
  JSON_RECORD(DailyChallengeGoalRecord, JF(Collect, "c"), JF(Kill, "k"), JF(Loot, "l"),
              JF(Complete, "d"), JF(LearnBlueprint, "b"), JF(GainXp, "x"), JF(BeOnline, "o"),
              JF(OpenSessionChest, "s"), JF(Visit, "v"));
};

struct DailyChallengeRecord {
  std::optional<DailyChallengeGoalRecord> Goal;
  JSON_RECORD(DailyChallengeRecord, JF(Goal, "g"));
};

struct ChallengeKindRecord {
  std::optional<ChallengeListGoal> Goal;
  JSON_RECORD(ChallengeKindRecord, JF(Goal, "g"));
};

struct ChallengeRecord {
  int32_t Id = 0;
  int32_t TypeId = 0;
  bool IsRewardTaken = false;
  std::optional<DailyChallengeRecord> Daily;
  std::optional<ChallengeKindRecord> Craft;
  std::optional<ChallengeKindRecord> Build;
  std::optional<ChallengeKindRecord> Kill;
  std::optional<ChallengeKindRecord> Visit;
  JSON_RECORD(ChallengeRecord, JF(Id, "i"), JF(TypeId, "t"), JF(IsRewardTaken, "r"), JF(Daily, "d"),
              JF(Craft, "c"), JF(Build, "b"), JF(Kill, "k"), JF(Visit, "v"));
};

struct ChallengesSection {
  int32_t NextId = 1;  // of the next challenge or daily card
  int32_t Points = 0;
  std::optional<std::vector<ChallengeRecord>> All;
  std::optional<RawJson> Chests;
  std::vector<int32_t> ReceivedChallengeTypeIds;
  base::Dictionary<int32_t, int32_t> ReceivedChallengesCountByCategory;
  int32_t Rerolls = 0;
  std::optional<RawJson> OldDaily;
  JSON_RECORD(ChallengesSection, JF(NextId, "n"), JF(Points, "p"), JF(All, "c"), JF(Chests, "e"),
              JF(ReceivedChallengeTypeIds, "r"), JF(ReceivedChallengesCountByCategory, "g"),
              JF(Rerolls, "l"), JF(OldDaily, "d"));
};

struct ChallengeRewardRow {
  std::optional<int32_t> ChallengePoints;
  std::optional<int32_t> Crystals;
  JSON_RECORD(ChallengeRewardRow, JF(ChallengePoints, "p"), JF(Crystals, "c"));
};

struct ChallengeTypeRow {
  int32_t Id = 0;
  int32_t Category = 0;  // 1 build, 2 craft, 3 kill, 4 daily
  ChallengeRewardRow Reward;
  JSON_RECORD(ChallengeTypeRow, JF(Id, "i"), JF(Category, "g"), JF(Reward, "r"));
};

// The static challenges ("ch"): the rows the rules read.
struct ChallengeRows {
  int32_t MaxRerollsCountPerDay = 0;
  std::vector<ChallengeTypeRow> All;
  const ChallengeTypeRow* Type(int32_t id) const;
  JSON_RECORD(ChallengeRows, JF(MaxRerollsCountPerDay, "r"), JF(All, "t"));
};

}  // namespace local_server
