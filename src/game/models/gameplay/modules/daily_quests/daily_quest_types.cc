/*
 * Looks up what a static quest type asks for at a rank and builds fresh quests from it. Rank finds
 * the row, and AsNewQuest makes the progress record for the row's first requirement, copying the
 * required type ids into its entries. The Requirement lookups later use those ids as keys when
 * progress is compared with the required counts. Tiers are matched separately, by the hero's
 * level.
 */
#include "game/models/gameplay/modules/daily_quests/daily_quest_types.h"

#include <string>

#include "base/format.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::DailyQuestReward);
JSON_RECORD_DEFINE(game::CollectRequirementInfo);
JSON_RECORD_DEFINE(game::BuildRequirementInfo);
JSON_RECORD_DEFINE(game::KillRequirementInfo);
JSON_RECORD_DEFINE(game::CraftRequirementInfo);
JSON_RECORD_DEFINE(game::CollectResourcesQuestTypeInfo);
JSON_RECORD_DEFINE(game::BeOnlineQuestTypeInfo);
JSON_RECORD_DEFINE(game::BuildFurnitureQuestTypeInfo);
JSON_RECORD_DEFINE(game::KillQuestTypeInfo);
JSON_RECORD_DEFINE(game::CraftQuestTypeInfo);
JSON_RECORD_DEFINE(game::LootQuestTypeInfo);
JSON_RECORD_DEFINE(game::DailyQuestRankType);
JSON_RECORD_DEFINE(game::DailyQuestType);
JSON_RECORD_DEFINE(game::DailyQuestTierType);

namespace game {
namespace {

template <class Entry, class Id>
const Entry& RequiredEntry(const std::vector<Entry>& entries, Id typeId, const char* record) {
  // The result refers into the vector, so it is valid only while the static data stays in place.
  // The record name serves only the error text.
  for (const Entry& entry : entries) {
    if (entry.TypeId == typeId) return entry;
  }
  throw core::LogicException(std::string("Couldn't find ") + record + " for " + ToString(typeId) +
                             ".");
}

// One progress entry per requirement entry, in the requirement's order, at 0.
template <class Progress, class Entry>
std::vector<std::shared_ptr<Progress>> FreshEntries(const std::vector<Entry>& requirements) {
  std::vector<std::shared_ptr<Progress>> entries;
  entries.reserve(requirements.size());
  for (const Entry& requirement : requirements) {
    auto entry = std::make_shared<Progress>();
    // Only the type is copied: a requirement of 10 gives an entry with Count 0, and the 10 is
    // looked up again in the static row when completion is tested.
    entry->TypeId = requirement.TypeId;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

int32_t DailyQuestReward::CalcHash() const { return core::Hash::Of(RankTypeId).With(ChestTypeId); }

const CollectRequirementInfo& CollectResourcesQuestTypeInfo::Requirement(
    InventoryItemTypeId typeId) const {
  return RequiredEntry(Requirements, typeId, "CollectRequirementInfo");
}

const BuildRequirementInfo& BuildFurnitureQuestTypeInfo::Requirement(
    SceneObjectTypeId typeId) const {
  return RequiredEntry(Requirements, typeId, "BuildRequirementInfo");
}

const KillRequirementInfo& KillQuestTypeInfo::Requirement(SceneObjectTypeId typeId) const {
  return RequiredEntry(Requirements, typeId, "KillRequirementInfo");
}

const CraftRequirementInfo& CraftQuestTypeInfo::Requirement(InventoryItemTypeId typeId) const {
  return RequiredEntry(Requirements, typeId, "CraftRequirementInfo");
}

const DailyQuestRankType* DailyQuestType::Rank(DailyQuestRankTypeId rank) const {
  // The pointer leads into Ranks and must not outlive it. Null leaves the reaction to the caller:
  // AsNewQuest throws, DailyQuest::IsCompleted answers false, and the reroll's Edit skips the
  // answer.
  for (const DailyQuestRankType& row : Ranks) {
    if (row.Id == rank) return &row;
  }
  return nullptr;
}

std::shared_ptr<DailyQuest> DailyQuestType::AsNewQuest(DailyQuestRankTypeId rank) const {
  const DailyQuestRankType* row = Rank(rank);
  if (!row) {
    throw core::LogicException(
        base::Format("Couldn't find {0} rank in [ {1} ] quest.", ToString(rank), Id));
  }
  // Id keeps its default 0, so the caller has to set the real one before the quest joins the
  // active list.
  auto quest = std::make_shared<DailyQuest>();
  quest->TypeId = Id;
  // The else-if chain makes at most one record, which keeps the rule that a quest has a single
  // kind. If a row had both a collect and a kill requirement, only the collect record would be
  // made.
  if (row->CollectResourcesInfo) {
    quest->CollectResourcesInfo = std::make_shared<CollectResourcesQuestInfo>();
    quest->CollectResourcesInfo->CollectedResources =
        FreshEntries<CollectedResourceInfo>(row->CollectResourcesInfo->Requirements);
  } else if (row->BeOnlineInfo) {
    // Starts at 0 seconds; the required time stays in the static row.
    quest->BeOnlineInfo = std::make_shared<BeOnlineQuestInfo>();
  } else if (row->BuildFurnitureInfo) {
    quest->BuildFurnitureInfo = std::make_shared<BuildFurnitureQuestInfo>();
    quest->BuildFurnitureInfo->Buildings =
        FreshEntries<BuiltFurnitureInfo>(row->BuildFurnitureInfo->Requirements);
  } else if (row->KillInfo) {
    quest->KillInfo = std::make_shared<KillQuestInfo>();
    quest->KillInfo->KilledCreatures = FreshEntries<KilledInfo>(row->KillInfo->Requirements);
  } else if (row->CraftInfo) {
    quest->CraftInfo = std::make_shared<CraftQuestInfo>();
    quest->CraftInfo->CraftedItems = FreshEntries<CraftedItemInfo>(row->CraftInfo->Requirements);
  } else if (row->LootInfo) {
    quest->LootInfo = std::make_shared<LootQuestInfo>();
  }
  // A row without any requirement gets here with no record set, and such a quest never counts as
  // completed.
  return quest;
}

bool DailyQuestTierType::IsAppropriateFor(const IGameplayModelReadonly& model) const {
  const IUserHeroWrapperReadonly* hero = model.User().Hero();
  if (!hero) throw core::LogicException("The player has no hero to take the level of.");
  // The level is read at the time of the call and both bounds are included: a tier of 1 to 10 fits
  // a hero of level 10 and no longer fits at 11.
  return IsAppropriateFor(hero->Level());
}

}  // namespace game
