#pragma once

// The player's challenges ("ch" of the player's data) as the local server keeps them, and the
// challenge type rows its rules read.

#include <cstdint>
#include <optional>
#include <vector>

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

// The position of the player's current points chest: in the initial pool while IsInitialMode.
struct ChallengeChestsRecord {
  int32_t Revision = 0;
  bool IsInitialMode = true;
  JSON_RECORD(ChallengeChestsRecord, JF(Revision, "r"), JF(IsInitialMode, "i"));
};

// An old daily card: closed, waiting for its time (ms), or opened.
struct DailyCardRecord {
  int32_t Id = 0;  // 1: the first card the player ever had
  bool IsOpened = false;
  std::optional<int64_t> WillBeAvailableAt;
  std::vector<ChallengeRecord> Challenges;
  JSON_RECORD(DailyCardRecord, JF(Id, "i"), JF(IsOpened, "o"), JF(WillBeAvailableAt, "t"),
              JF(Challenges, "c"));
};

// The row of old daily cards, a ring; Revision counts the cards handed out from the pool.
struct OldDailyCardsRecord {
  int32_t Revision = 0;
  bool IsPredefinedMode = true;
  std::vector<DailyCardRecord> Cards;
  JSON_RECORD(OldDailyCardsRecord, JF(Revision, "r"), JF(IsPredefinedMode, "i"), JF(Cards, "c"));
};

struct ChallengesSection {
  int32_t NextId = 1;  // of the next challenge or daily card
  int32_t Points = 0;
  std::optional<std::vector<ChallengeRecord>> All;
  std::optional<ChallengeChestsRecord> Chests;
  std::vector<int32_t> ReceivedChallengeTypeIds;
  base::Dictionary<int32_t, int32_t> ReceivedChallengesCountByCategory;
  int32_t Rerolls = 0;
  std::optional<OldDailyCardsRecord> OldDaily;
  JSON_RECORD_DECL(ChallengesSection, JF(NextId, "n"), JF(Points, "p"), JF(All, "c"),
                   JF(Chests, "e"), JF(ReceivedChallengeTypeIds, "r"),
                   JF(ReceivedChallengesCountByCategory, "g"), JF(Rerolls, "l"), JF(OldDaily, "d"));
};

struct ChallengeRewardRow {
  std::optional<int32_t> ChallengePoints;
  std::optional<int32_t> Crystals;
  JSON_RECORD(ChallengeRewardRow, JF(ChallengePoints, "p"), JF(Crystals, "c"));
};

// One entry of a goal template: a placed object, an item, an npc, a resource, a chest or a
// location by type, with the count it asks for (a daily template's MinCount).
struct GoalTemplateEntryRow {
  int32_t TypeId = 0;
  std::optional<int32_t> WeaponTypeId;
  std::optional<int32_t> AttackTypeId;
  std::optional<std::vector<int32_t>> SceneTypeIds;
  std::optional<int32_t> Count;
  std::optional<int32_t> MinCount;
  JSON_RECORD(GoalTemplateEntryRow, JF(TypeId, "t"), JF(WeaponTypeId, "w"), JF(AttackTypeId, "a"),
              JF(SceneTypeIds, "s"), JF(Count, "c"), JF(MinCount, "m"));
};

// A goal template: its entries under the key of their kind.
struct GoalTemplateRow {
  std::optional<std::vector<GoalTemplateEntryRow>> Objects;    // built, or visited locations
  std::optional<std::vector<GoalTemplateEntryRow>> Items;      // crafted
  std::optional<std::vector<GoalTemplateEntryRow>> Npcs;       // killed
  std::optional<std::vector<GoalTemplateEntryRow>> Resources;  // collected
  std::optional<std::vector<GoalTemplateEntryRow>> Chests;     // looted
  JSON_RECORD(GoalTemplateRow, JF(Objects, "o"), JF(Items, "i"), JF(Npcs, "n"), JF(Resources, "r"),
              JF(Chests, "c"));
};

// A counter goal's template: the count or amount it asks for.
struct AmountTemplateRow {
  int32_t Amount = 0;
  JSON_RECORD(AmountTemplateRow, JF(Amount, "c"));
};

struct DailyGoalTemplateRow {
  std::optional<GoalTemplateRow> Collect;
  std::optional<GoalTemplateRow> Kill;
  std::optional<GoalTemplateRow> Loot;
  std::optional<AmountTemplateRow> Complete;
  std::optional<AmountTemplateRow> LearnBlueprint;
  std::optional<AmountTemplateRow> GainXp;
  std::optional<AmountTemplateRow> BeOnline;
  std::optional<AmountTemplateRow> OpenSessionChest;
  std::optional<GoalTemplateRow> Visit;
  JSON_RECORD(DailyGoalTemplateRow, JF(Collect, "c"), JF(Kill, "k"), JF(Loot, "l"),
              JF(Complete, "d"), JF(LearnBlueprint, "b"), JF(GainXp, "x"), JF(BeOnline, "o"),
              JF(OpenSessionChest, "s"), JF(Visit, "v"));
};

struct DailyTemplateRow {
  std::optional<DailyGoalTemplateRow> Goal;
  JSON_RECORD(DailyTemplateRow, JF(Goal, "g"));
};

struct KindTemplateRow {
  std::optional<GoalTemplateRow> Goal;
  JSON_RECORD(KindTemplateRow, JF(Goal, "g"));
};

struct ChallengeTypeRow {
  int32_t Id = 0;
  int32_t Category = 0;  // 1 build, 2 craft, 3 kill, 4 daily
  ChallengeRewardRow Reward;
  std::optional<DailyTemplateRow> Daily;
  std::optional<KindTemplateRow> Craft;
  std::optional<KindTemplateRow> Build;
  std::optional<KindTemplateRow> Kill;
  std::optional<KindTemplateRow> Visit;
  JSON_RECORD(ChallengeTypeRow, JF(Id, "i"), JF(Category, "g"), JF(Reward, "r"), JF(Daily, "d"),
              JF(Craft, "c"), JF(Build, "b"), JF(Kill, "k"), JF(Visit, "v"));
};

struct ChallengeTierRow {
  int32_t Id = 0;
  int32_t MinLevel = 0;  // both bounds inclusive
  int32_t MaxLevel = 0;
  JSON_RECORD(ChallengeTierRow, JF(Id, "i"), JF(MinLevel, "m"), JF(MaxLevel, "x"));
};

// A points chest: one reward chest type for everybody, or one per tier.
struct ChallengeChestRow {
  int32_t Id = 0;
  int32_t RequiredPoints = 0;
  std::optional<int32_t> RewardChestTypeId;
  base::Dictionary<int32_t, int32_t> RewardChestsByTier;
  JSON_RECORD(ChallengeChestRow, JF(Id, "i"), JF(RequiredPoints, "p"), JF(RewardChestTypeId, "r"),
              JF(RewardChestsByTier, "w"));
};

struct ChallengeChestPoolRow {
  std::vector<ChallengeChestRow> Chests;
  JSON_RECORD(ChallengeChestPoolRow, JF(Chests, "e"));
};

struct DailyCardTypeRow {
  std::vector<int32_t> ChallengeTypeIds;
  JSON_RECORD(DailyCardTypeRow, JF(ChallengeTypeIds, "c"));
};

struct DailyCardPoolRow {
  std::vector<DailyCardTypeRow> Cards;
  JSON_RECORD(DailyCardPoolRow, JF(Cards, "c"));
};

struct DailyCardOpenRewardRow {
  int32_t Points = 0;
  int32_t Crystals = 0;
  JSON_RECORD(DailyCardOpenRewardRow, JF(Points, "p"), JF(Crystals, "g"));
};

// The static challenges ("ch"): the rows the rules read.
struct ChallengeRows {
  int32_t MaxRerollsCountPerDay = 0;
  std::vector<ChallengeTierRow> Tiers;
  std::vector<ChallengeTypeRow> All;
  ChallengeChestPoolRow InitialRewardsPool;
  ChallengeChestPoolRow RewardsPool;
  DailyCardOpenRewardRow OldDailyCardsOpenReward;
  DailyCardPoolRow OldInitialDailyCardsPool;
  const ChallengeTypeRow* Type(int32_t id) const;
  JSON_RECORD(ChallengeRows, JF(MaxRerollsCountPerDay, "r"), JF(Tiers, "i"), JF(All, "t"),
              JF(InitialRewardsPool, "ip"), JF(RewardsPool, "rp"),
              JF(OldDailyCardsOpenReward, "cp"), JF(OldInitialDailyCardsPool, "o"));
};

}  // namespace local_server
