/*
 * Looks up adventure quest types by id and checks and pays out rewards. CanBeGiven and Give work
 * on the same pockets-with-backpack storages, but Give does not repeat the check, so a caller that
 * needs the whole reward to fit asks CanBeGiven first.
 */
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"

#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticAdventureQuestsData);

namespace game {

bool AdventureReward::CanBeGiven(SpUserWrapper& user) const {
  SpInventoryWrapper* inventory = user.Inventory();
  const auto storages = inventory ? inventory->PocketsWithBackpack() : nullptr;
  if (!storages) return false;
  // The items go to CanPut as one list because they compete for the same space: two may each fit
  // alone and still not fit together.
  std::vector<std::pair<int32_t, int32_t>> pairs;
  pairs.reserve(Items.size());
  for (const RewardItem& item : Items) {
    pairs.emplace_back(static_cast<int32_t>(item.TypeId), item.Count);
  }
  return storages->CanPut(pairs);
}

UndoStatePtr<IGameplayModel> AdventureReward::Give(SpUserWrapper& user) const {
  SpInventoryWrapper* inventory = user.Inventory();
  const auto storages = inventory ? inventory->PocketsWithBackpack() : nullptr;
  if (!storages) throw base::InvalidOperationException("The player has no pockets to reward.");
  // Gathers the undo of each Put, so the caller gets one state for the whole reward.
  UndoStatePtr<ISharedModel> undo = UndoState::EmptyShared();
  for (const RewardItem& item : Items) {
    UndoState::SaveTo(storages->Put(item.TypeId, item.Count), undo);
  }
  return UndoState::AsGameplay(undo);
}

std::shared_ptr<const AdventureQuestType> StaticAdventureQuestsData::One(int32_t id) const {
  for (const auto& type : All) {
    if (type && type->Id == id) return type;
  }
  return nullptr;
}

std::shared_ptr<const AdventureQuestType> StaticAdventureQuestsData::Required(int32_t id) const {
  if (auto type = One(id)) return type;
  // The ids are collected only after the lookup has failed; with types 3 and 7, asking for 5 lists
  // [ 3, 7 ].
  std::vector<int32_t> ids;
  ids.reserve(All.size());
  for (const auto& type : All) {
    if (type) ids.push_back(type->Id);
  }
  throw core::LogicException("Couldn't find [ {0} ] adventure quest. There are only {1}.", id,
                             core::AsFormattedString(ids));
}

}  // namespace game
