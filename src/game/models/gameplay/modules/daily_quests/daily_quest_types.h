#pragma once

// The static daily quest types: what a type asks for at each rank, its reward there, and the tiers
// of hero levels that hand the types out.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_ids.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

struct DailyQuest;

// A reward of a quest or of the whole set: the chest given, at its rank.
struct DailyQuestReward final {
  DailyQuestRankTypeId RankTypeId{};
  std::optional<RewardChestTypeId> ChestTypeId;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyQuestReward, JF(RankTypeId, "r"), JF(ChestTypeId, "c"));
};

struct CollectRequirementInfo final {
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;

  JSON_RECORD_DECL(CollectRequirementInfo, JF(TypeId, "i"), JF(Count, "c"));
};

struct BuildRequirementInfo final {
  SceneObjectTypeId TypeId{};
  int32_t Count = 0;

  JSON_RECORD_DECL(BuildRequirementInfo, JF(TypeId, "i"), JF(Count, "c"));
};

struct KillRequirementInfo final {
  SceneObjectTypeId TypeId{};  // the creature's prototype
  int32_t Count = 0;

  JSON_RECORD_DECL(KillRequirementInfo, JF(TypeId, "i"), JF(Count, "c"));
};

struct CraftRequirementInfo final {
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;

  JSON_RECORD_DECL(CraftRequirementInfo, JF(TypeId, "i"), JF(Count, "c"));
};

// The list requirements: Requirement answers the first entry of the type, or throws
// LogicException "Couldn't find <entry record> for <type>." naming the type by its member.
struct CollectResourcesQuestTypeInfo final {
  std::vector<CollectRequirementInfo> Requirements;

  const CollectRequirementInfo& Requirement(InventoryItemTypeId typeId) const;

  JSON_RECORD_DECL(CollectResourcesQuestTypeInfo, JF(Requirements, "i"));
};

struct BeOnlineQuestTypeInfo final {
  int32_t Seconds = 0;

  JSON_RECORD_DECL(BeOnlineQuestTypeInfo, JF(Seconds, "s"));
};

struct BuildFurnitureQuestTypeInfo final {
  std::vector<BuildRequirementInfo> Requirements;

  const BuildRequirementInfo& Requirement(SceneObjectTypeId typeId) const;

  JSON_RECORD_DECL(BuildFurnitureQuestTypeInfo, JF(Requirements, "b"));
};

struct KillQuestTypeInfo final {
  std::vector<KillRequirementInfo> Requirements;

  const KillRequirementInfo& Requirement(SceneObjectTypeId typeId) const;

  JSON_RECORD_DECL(KillQuestTypeInfo, JF(Requirements, "b"));
};

struct CraftQuestTypeInfo final {
  std::vector<CraftRequirementInfo> Requirements;

  const CraftRequirementInfo& Requirement(InventoryItemTypeId typeId) const;

  JSON_RECORD_DECL(CraftQuestTypeInfo, JF(Requirements, "i"));
};

struct LootQuestTypeInfo final {
  int32_t Times = 0;

  JSON_RECORD_DECL(LootQuestTypeInfo, JF(Times, "t"));
};

// What a quest type asks for at one rank: one requirement is set.
struct DailyQuestRankType final {
  DailyQuestRankTypeId Id{};
  std::optional<DailyQuestReward> Reward;  // the quest's own reward at this rank
  std::optional<CollectResourcesQuestTypeInfo> CollectResourcesInfo;
  std::optional<BeOnlineQuestTypeInfo> BeOnlineInfo;
  std::optional<BuildFurnitureQuestTypeInfo> BuildFurnitureInfo;
  std::optional<KillQuestTypeInfo> KillInfo;
  std::optional<CraftQuestTypeInfo> CraftInfo;
  std::optional<LootQuestTypeInfo> LootInfo;

  bool HasReward() const noexcept { return Reward.has_value(); }
  bool IsCollectResources() const noexcept { return CollectResourcesInfo.has_value(); }
  bool IsBeOnline() const noexcept { return BeOnlineInfo.has_value(); }
  bool IsBuildFurniture() const noexcept { return BuildFurnitureInfo.has_value(); }
  bool IsKill() const noexcept { return KillInfo.has_value(); }
  bool IsCraft() const noexcept { return CraftInfo.has_value(); }
  bool IsLoot() const noexcept { return LootInfo.has_value(); }

  JSON_RECORD_DECL(DailyQuestRankType, JF(Id, "i"), JF(Reward, "r"), JF(CollectResourcesInfo, "c"),
                   JF(BeOnlineInfo, "o"), JF(BuildFurnitureInfo, "b"), JF(KillInfo, "k"),
                   JF(CraftInfo, "f"), JF(LootInfo, "l"));
};

struct DailyQuestType final {
  int32_t Id = 0;
  DailyQuestCategoryId CategoryId{};  // for display; the rules never read it
  std::vector<DailyQuestRankType> Ranks;

  // The first row of the rank, or null.
  const DailyQuestRankType* Rank(DailyQuestRankTypeId rank) const;
  // A fresh quest of this type at the rank, with Id 0 and one progress record for the row's first
  // requirement (collect, online, build, kill, craft, loot; list kinds one entry per requirement
  // entry at 0), none for a row without one. LogicException "Couldn't find {0} rank in [ {1} ]
  // quest." without a row of the rank.
  std::shared_ptr<DailyQuest> AsNewQuest(DailyQuestRankTypeId rank) const;

  JSON_RECORD_DECL(DailyQuestType, JF(Id, "i"), JF(CategoryId, "t"), JF(Ranks, "a"));
};

// A band of hero levels with its quest types and its rewards for finishing a whole set.
struct DailyQuestTierType final {
  DailyQuestTierTypeId Id{};
  int32_t MinLevel = 0;
  int32_t MaxLevel = 0;
  std::vector<std::shared_ptr<DailyQuestType>> Quests;
  std::vector<DailyQuestReward> TotalCompletionRewards;  // each naming its rank

  // MinLevel <= level <= MaxLevel.
  bool IsAppropriateFor(int32_t level) const noexcept {
    return MinLevel <= level && level <= MaxLevel;
  }
  // Of the hero's current level; LogicException without a hero.
  bool IsAppropriateFor(const IGameplayModelReadonly& model) const;

  JSON_RECORD_DECL(DailyQuestTierType, JF(Id, "i"), JF(MinLevel, "n"), JF(MaxLevel, "x"),
                   JF(Quests, "t"), JF(TotalCompletionRewards, "r"));
};

}  // namespace game
