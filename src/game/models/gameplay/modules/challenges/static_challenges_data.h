#pragma once

// The challenges section of the static data ("ch"): the challenge types, the hero-level tiers,
// the reroll limit, the two pools of point chests and the tables of the old daily cards.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/challenges/challenge_types.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

class IGameplayModelReadonly;

enum class ChallengeCategory : int32_t { Build = 1, Craft = 2, Kill = 3, Daily = 4 };

enum class ChallengeTierId : int32_t {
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
};

enum class ChallengeChestId : int32_t {
  StartChest1 = 1,
  StartChest2 = 2,
  StartChest3 = 3,
  StartChest4 = 4,
  DefaultChest1 = 1000,
  DefaultChest2 = 1001,
  DefaultChest3 = 1002,
  DefaultChest4 = 1003,
  DefaultChest5 = 1004,
  DefaultChest6 = 1005,
  DefaultChest7 = 1006,
  DefaultChest8 = 1007,
  DefaultChest9 = 1008,
  DefaultChest10 = 1009,
};

// The member's name; an unnamed value as its number.
std::string ToString(ChallengeCategory category);
std::string ToString(ChallengeTierId id);
std::string ToString(ChallengeChestId id);

struct ChallengeTier final {
  ChallengeTierId Id{};
  int32_t MinLevel = 0;  // inclusive
  int32_t MaxLevel = 0;  // inclusive

  bool IsAppropriateFor(int32_t level) const noexcept {
    return MinLevel <= level && level <= MaxLevel;
  }
  // Of the hero's current level.
  bool IsAppropriateFor(const IGameplayModelReadonly& model) const;

  JSON_RECORD_DECL(ChallengeTier, JF(Id, "i"), JF(MinLevel, "m"), JF(MaxLevel, "x"));
};

// Points, or crystals.
struct ChallengeReward final {
  std::optional<int32_t> ChallengePoints;
  std::optional<int32_t> Crystals;

  JSON_RECORD_DECL(ChallengeReward, JF(ChallengePoints, "p"), JF(Crystals, "c"));
};

// One reward chest for everybody, or one per tier.
struct ChallengeChest final {
  ChallengeChestId Id{};
  int32_t RequiredPoints = 0;
  std::optional<game::RewardChestTypeId> RewardChestTypeId;
  base::Dictionary<int32_t, int32_t> RewardChestsByTier;  // ChallengeTierId -> RewardChestTypeId

  JSON_RECORD_DECL(ChallengeChest, JF(Id, "i"), JF(RequiredPoints, "p"), JF(RewardChestTypeId, "r"),
                   JF(RewardChestsByTier, "w"));
};

struct ChallengeRewardsPool final {
  std::vector<std::shared_ptr<ChallengeChest>> Chests;

  // Chests[revision]; null outside the list.
  std::shared_ptr<const ChallengeChest> ChestOfRevision(int32_t revision) const;

  JSON_RECORD_DECL(ChallengeRewardsPool, JF(Chests, "e"));
};

struct DailyChallengeCardType final {
  std::vector<int32_t> ChallengeTypeIds;
  JSON_RECORD_DECL(DailyChallengeCardType, JF(ChallengeTypeIds, "c"));
};

struct DailyChallengeCardPool final {
  std::optional<std::vector<std::shared_ptr<DailyChallengeCardType>>> Cards;

  // Cards[revision]; null outside the list or without one.
  std::shared_ptr<const DailyChallengeCardType> CardOfRevision(int32_t revision) const;
  // Appends a card of a copy of the type ids (making the list when absent); answers the pool.
  DailyChallengeCardPool& WithCard(const std::vector<int32_t>& typeIds);

  JSON_RECORD_DECL(DailyChallengeCardPool, JF(Cards, "c"));
};

struct DailyChallengeCardOpenReward final {
  int32_t Points = 0;
  int32_t Crystals = 0;
  JSON_RECORD_DECL(DailyChallengeCardOpenReward, JF(Points, "p"), JF(Crystals, "g"));
};

struct ChallengeType final {
  int32_t Id = 0;
  int32_t ActivityOrder = 0;  // ascending among the HUD's recommended activities
  ChallengeReward Reward;
  ChallengeCategory Category{};
  std::optional<DailyChallengeType> Daily;
  std::optional<CraftChallengeType> Craft;
  std::optional<BuildChallengeType> Build;
  std::optional<KillChallengeType> Kill;
  std::optional<VisitChallengeType> Visit;

  bool IsDaily() const noexcept { return Daily.has_value(); }
  bool IsCraft() const noexcept { return Craft.has_value(); }
  bool IsBuild() const noexcept { return Build.has_value(); }
  bool IsKill() const noexcept { return Kill.has_value(); }
  bool IsVisit() const noexcept { return Visit.has_value(); }
  // The kill template's ReceiveType is OneTime, or else the craft template's is.
  bool IsOneTime() const noexcept;

  JSON_RECORD_DECL(ChallengeType, JF(Id, "i"), JF(ActivityOrder, "a"), JF(Reward, "r"),
                   JF(Category, "g"), JF(Daily, "d"), JF(Craft, "c"), JF(Build, "b"), JF(Kill, "k"),
                   JF(Visit, "v"));
};

struct StaticChallengesData final {
  base::Dictionary<int32_t, int32_t> ChallengesCountByCategory;
  base::Dictionary<int32_t, int32_t> BonusChallengesCountByCategory;
  int32_t MaxRerollsCountPerDay = 0;  // rerolls allowed while the player's counter is below it
  std::vector<ChallengeTier> Tiers;   // searched in list order
  std::vector<std::shared_ptr<ChallengeType>> All;
  ChallengeRewardsPool InitialRewardsPool;
  ChallengeRewardsPool RewardsPool;
  int32_t OldDailyCardsCount = 0;
  int32_t OldDailyChallengesPerCardCount = 0;
  DailyChallengeCardOpenReward OldDailyCardsOpenReward;
  DailyChallengeCardPool OldInitialDailyCardsPool;
  std::vector<int32_t> OldDailyCardsDurationsSeconds;

  // Indexes All by id. InvalidOperationException "Challenge type '{0}' is listed twice in the
  // challenges data." for a repeated id, leaving no lookup.
  void Cache();
  // The type of the id; KeyNotFoundException when there is none (or before Cache).
  std::shared_ptr<const ChallengeType> One(int32_t id) const;
  // The type of the id, or null.
  std::shared_ptr<const ChallengeType> Find(int32_t id) const;

  // The first tier holding the level, in list order. LogicException 0 "Couldn't find tier for user
  // with [ {0} ] level: there are only [ ... ]" listing every tier "{0} | {1} — {2}" otherwise.
  ChallengeTierId TierOf(int32_t level) const;
  // Of the hero's current level.
  ChallengeTierId TierOf(const IGameplayModelReadonly& model) const;

  JSON_RECORD_DECL(StaticChallengesData, JF(ChallengesCountByCategory, "c"),
                   JF(BonusChallengesCountByCategory, "b"), JF(MaxRerollsCountPerDay, "r"),
                   JF(Tiers, "i"), JF(All, "t"), JF(InitialRewardsPool, "ip"),
                   JF(RewardsPool, "rp"), JF(OldDailyCardsCount, "d"),
                   JF(OldDailyChallengesPerCardCount, "p"), JF(OldDailyCardsOpenReward, "cp"),
                   JF(OldInitialDailyCardsPool, "o"), JF(OldDailyCardsDurationsSeconds, "u"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const ChallengeType>> _types;  // All by Id
};

}  // namespace game
