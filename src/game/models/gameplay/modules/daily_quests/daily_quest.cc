/*
 * Counts the progress of active quests and compares it with the static requirement at a rank. Each
 * kind's record has a tracking step, which changes one counter through ChallengeProgress and hands
 * back an undo state, and a completion test. DailyQuest finds the rank's row, takes the first
 * record set and lets it judge itself against the row's requirement of the same kind. The list
 * kinds share two templates, while online time and loot keep a single counter.
 */
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"

#include <algorithm>

#include "base/format.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_types.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "json/record_define.h"

// Each line pairs with a JSON_RECORD_DECL in the header.
JSON_RECORD_DEFINE(game::CollectedResourceInfo);
JSON_RECORD_DEFINE(game::BuiltFurnitureInfo);
JSON_RECORD_DEFINE(game::KilledInfo);
JSON_RECORD_DEFINE(game::CraftedItemInfo);
JSON_RECORD_DEFINE(game::CollectResourcesQuestInfo);
JSON_RECORD_DEFINE(game::BeOnlineQuestInfo);
JSON_RECORD_DEFINE(game::BuildFurnitureQuestInfo);
JSON_RECORD_DEFINE(game::KillQuestInfo);
JSON_RECORD_DEFINE(game::CraftQuestInfo);
JSON_RECORD_DEFINE(game::LootQuestInfo);
JSON_RECORD_DEFINE(game::DailyQuest);

namespace game {
namespace {

// Every entry has counted the requirement of its type.
template <class Entry, class Requirement>
bool AllCounted(const std::vector<std::shared_ptr<Entry>>& entries,
                const Requirement& requirement) {
  // A null entry counts as done, so it cannot block completion. With 10 and 5 required, counts of
  // 12 and 4 fail on the second entry, while 12 and 5 pass. The walk goes over the progress
  // entries, of which AsNewQuest makes one per requirement entry.
  return std::all_of(entries.begin(), entries.end(), [&](const std::shared_ptr<Entry>& entry) {
    return !entry || entry->Count >= requirement.Requirement(entry->TypeId).Count;
  });
}

// Adds to the first entry of the type; none answers the empty undo state.
template <class Entry, class Id>
UndoStatePtr<IGameplayModel> TrackEntry(std::vector<std::shared_ptr<Entry>>& entries, Id typeId,
                                        int32_t count, ChallengeProgress::FieldSteps* steps) {
  for (const auto& entry : entries) {
    if (entry && entry->TypeId == typeId) {
      // The member pointer lets one template serve all four entry types. The entries live in
      // shared_ptrs, which the undo state needs in order to hold them weakly.
      return ChallengeProgress::Add(*entry, &Entry::Count, count, steps);
    }
  }
  // A type the quest does not ask for is no error: nothing changes, and the caller still gets an
  // undo state to pass on.
  return UndoState::EmptyGameplay();
}

}  // namespace

// Type first, then count, in the same order for all four entry records.
int32_t CollectedResourceInfo::CalcHash() const { return core::Hash::Of(TypeId).With(Count); }
int32_t BuiltFurnitureInfo::CalcHash() const { return core::Hash::Of(TypeId).With(Count); }
int32_t KilledInfo::CalcHash() const { return core::Hash::Of(TypeId).With(Count); }
int32_t CraftedItemInfo::CalcHash() const { return core::Hash::Of(TypeId).With(Count); }

bool CollectResourcesQuestInfo::IsCompleted(
    const CollectResourcesQuestTypeInfo& requirement) const {
  return AllCounted(CollectedResources, requirement);
}

UndoStatePtr<IGameplayModel> CollectResourcesQuestInfo::TrackCollectedResources(
    InventoryItemTypeId typeId, int32_t count, ChallengeProgress::FieldSteps* steps) {
  return TrackEntry(CollectedResources, typeId, count, steps);
}

int32_t CollectResourcesQuestInfo::CalcHash() const { return core::Hash::Of(CollectedResources); }

bool BeOnlineQuestInfo::IsCompleted(const BeOnlineQuestTypeInfo& requirement) const {
  // The progress is a double and the requirement a whole number, so 59.9 against 60 is not
  // completed and 60.0 is. A NaN would compare false and never complete.
  return Seconds >= requirement.Seconds;
}

UndoStatePtr<IGameplayModel> BeOnlineQuestInfo::TrackOnline(double seconds,
                                                            ChallengeProgress::FieldSteps* steps) {
  // The counter sits in the record itself, so the step is taken on *this and not on a list entry.
  return ChallengeProgress::Add(*this, &BeOnlineQuestInfo::Seconds, seconds, steps);
}

int32_t BeOnlineQuestInfo::CalcHash() const { return core::Hash::Of(Seconds); }

bool BuildFurnitureQuestInfo::IsCompleted(const BuildFurnitureQuestTypeInfo& requirement) const {
  return AllCounted(Buildings, requirement);
}

UndoStatePtr<IGameplayModel> BuildFurnitureQuestInfo::TrackBuiltFurniture(
    SceneObjectTypeId typeId, int32_t count, ChallengeProgress::FieldSteps* steps) {
  // Furniture without an entry in Buildings leaves the quest unchanged.
  return TrackEntry(Buildings, typeId, count, steps);
}

int32_t BuildFurnitureQuestInfo::CalcHash() const { return core::Hash::Of(Buildings); }

bool KillQuestInfo::IsCompleted(const KillQuestTypeInfo& requirement) const {
  return AllCounted(KilledCreatures, requirement);
}

UndoStatePtr<IGameplayModel> KillQuestInfo::TrackKill(SceneObjectTypeId typeId, int32_t count,
                                                      ChallengeProgress::FieldSteps* steps) {
  // The id is matched against the entries' TypeId, so only creatures listed when the quest was
  // made are counted.
  return TrackEntry(KilledCreatures, typeId, count, steps);
}

int32_t KillQuestInfo::CalcHash() const { return core::Hash::Of(KilledCreatures); }

bool CraftQuestInfo::IsCompleted(const CraftQuestTypeInfo& requirement) const {
  return AllCounted(CraftedItems, requirement);
}

UndoStatePtr<IGameplayModel> CraftQuestInfo::TrackCraft(InventoryItemTypeId typeId, int32_t count,
                                                        ChallengeProgress::FieldSteps* steps) {
  return TrackEntry(CraftedItems, typeId, count, steps);
}

int32_t CraftQuestInfo::CalcHash() const { return core::Hash::Of(CraftedItems); }

bool LootQuestInfo::IsCompleted(const LootQuestTypeInfo& requirement) const {
  // Going past the goal still counts: 4 times against a required 3 is completed.
  return Times >= requirement.Times;
}

UndoStatePtr<IGameplayModel> LootQuestInfo::TrackLoot(int32_t times,
                                                      ChallengeProgress::FieldSteps* steps) {
  return ChallengeProgress::Add(*this, &LootQuestInfo::Times, times, steps);
}

std::shared_ptr<const DailyQuestType> DailyQuest::Type(const StaticDailyQuestData& data) const {
  return data.GetQuestType(TypeId);
}

bool DailyQuest::IsCompleted(const StaticDailyQuestData& data, DailyQuestRankTypeId rank) const {
  const DailyQuestRankType* row = data.RequiredQuestType(TypeId).Rank(rank);
  // A missing row is an ordinary "not completed", unlike a failed lookup, which throws.
  // TryIsCompleted therefore answers false here and none there.
  if (!row) return false;
  // The first progress record set decides, against the row's requirement of the same kind.
  const auto required = [&](const auto& requirement) -> const auto& {
    // Reached when record and row disagree on the kind, for example a kill record at a rank that
    // asks only for crafting. Without the throw an empty optional would be dereferenced.
    if (!requirement) {
      throw core::LogicException(base::Format(
          "Daily quest [ {0} ] of type [ {1} ] has no requirement of its kind at {2} rank.", Id,
          TypeId, ToString(rank)));
    }
    return *requirement;
  };
  // The kinds are tried in the order AsNewQuest uses to pick a requirement, so a quest made there
  // meets the same requirement here. The first record set gives the final answer, even when it is
  // false.
  if (CollectResourcesInfo) {
    return CollectResourcesInfo->IsCompleted(required(row->CollectResourcesInfo));
  }
  if (BeOnlineInfo) return BeOnlineInfo->IsCompleted(required(row->BeOnlineInfo));
  if (BuildFurnitureInfo) return BuildFurnitureInfo->IsCompleted(required(row->BuildFurnitureInfo));
  if (KillInfo) return KillInfo->IsCompleted(required(row->KillInfo));
  if (CraftInfo) return CraftInfo->IsCompleted(required(row->CraftInfo));
  if (LootInfo) return LootInfo->IsCompleted(required(row->LootInfo));
  // A quest without any progress record has nothing to measure, so it stays uncompleted.
  return false;
}

std::optional<bool> DailyQuest::TryIsCompleted(const StaticDailyQuestData& data,
                                               DailyQuestRankTypeId rank) const {
  // Only LogicException becomes none, meaning "cannot tell" as opposed to false; other exceptions
  // still reach the caller.
  try {
    return IsCompleted(data, rank);
  } catch (const core::LogicException&) {
    return std::nullopt;
  }
}

void DailyQuest::Update(SpUserWrapper& /*user*/, DailyQuest& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  IsRewardTaken = other.IsRewardTaken;
  // From here on shared pointers are copied, so both quests point at the same records and progress
  // tracked through one shows in the other. The records held before are released, and undo steps
  // that pointed at them find nothing once no other owner is left.
  CollectResourcesInfo = other.CollectResourcesInfo;
  BeOnlineInfo = other.BeOnlineInfo;
  BuildFurnitureInfo = other.BuildFurnitureInfo;
  KillInfo = other.KillInfo;
  CraftInfo = other.CraftInfo;
  LootInfo = other.LootInfo;
}

int32_t DailyQuest::CalcHash() const {
  // The progress records are hashed along with the identity and the reward flag, so a new field
  // that must count in the hash has to be added to this chain.
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(IsRewardTaken)
      .With(CollectResourcesInfo)
      .With(BeOnlineInfo)
      .With(BuildFurnitureInfo)
      .With(KillInfo)
      .With(CraftInfo)
      .With(LootInfo);
}

}  // namespace game
