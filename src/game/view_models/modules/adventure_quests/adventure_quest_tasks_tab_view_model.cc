/*
 * Connects the player's inventory panel with the task cells and turns gestures into commands. Set
 * must come first, since the gestures use the giver and the place it stores. Double clicks and
 * drops outside the player's inventory meet in SendToTask, which works out the target slot and the
 * count from the model. The tasks list calls back into UpdatePutAllState, which tells the panel
 * whether put all has anything to supply.
 */
#include "game/view_models/modules/adventure_quests/adventure_quest_tasks_tab_view_model.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_for_adventure_quest_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_giver.h"

namespace game {

// The place and the giver are stored before the panel and the tasks are set, as both are handed
// this tab and may call into it. The tab has to be owned by a shared pointer, or the self
// reference passed to them is null.
void AdventureQuestTasksTabViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                                          int32_t giverId, std::function<void()> onComplete) {
  _playerPlace = std::move(playerPlace);
  _giverId = giverId;
  BaseInventory = Inventory;
  const auto self =
      std::static_pointer_cast<AdventureQuestTasksTabViewModel>(WeakFrom(this).lock());
  Inventory->Set(_playerPlace, self);
  // The panel's mark callback holds the tasks weakly, so the panel does not prolong their life.
  Inventory->SetMarkCallback(
      giverId, [weak = std::weak_ptr(ActualTasks)](const std::shared_ptr<IInventoryItem>& item) {
        if (const auto tasks = weak.lock()) tasks->HighlightCorrectItem(item);
      });
  ActualTasks->Set(
      giverId, self,
      [weak = WeakFrom(this)] {
        if (const auto tab = weak.lock()) tab->UpdatePutAllState();
      },
      std::move(onComplete));
  Inventory->SetPutAllVisibilty(true);
  MarkAsDirty();
}

void AdventureQuestTasksTabViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  SendToTask(location);
}

// A null target counts as a drop outside the inventory and goes to the task; a null source is
// ignored.
void AdventureQuestTasksTabViewModel::MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                                                 const std::shared_ptr<IItemLocation>& to) {
  if (!from) return;
  bool toInventory = false;
  int32_t playerId = 0;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
    if (inventory) playerId = inventory->Id();
    // The container id tells the two directions apart: a target in the container with the player's
    // inventory id is a take-back, anything else a delivery.
    toInventory = to && inventory && to->ContainerId() == playerId;
  }
  if (!toInventory) {
    SendToTask(from);
    return;
  }
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(from->ContainerId(), from->StorageId(), from->Index())
      .To(playerId, to->StorageId(), to->Index())
      .SetPlayerPlace(_playerPlace);
  cmd->Execute();
}

// Ignores an item that the giver's quest does not require. The command is built under the read
// guard but declared outside its block, so that it runs after the guard is released.
void AdventureQuestTasksTabViewModel::SendToTask(const std::shared_ptr<IItemLocation>& from) {
  if (!from) return;
  std::shared_ptr<MoveItemCmd> cmd;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto item = ItemAtLocation(model, *from);
    const auto quest = item ? CurrentGiverQuest(model, _giverId) : nullptr;
    const auto type = quest ? QuestTypeOf(*_staticData, *quest) : nullptr;
    const auto storage = type ? CurrentGiverStorage(model, _giverId) : nullptr;
    // One check covers the whole chain: a missing item, quest or type leaves the storage null too.
    if (!storage) return;
    const std::vector<AdventureQuestRequiredItem> required = RequiredItemsOf(*type);
    const auto entry = std::find_if(required.begin(), required.end(),
                                    [&](const auto& line) { return line.TypeId == item->TypeId; });
    if (entry == required.end()) return;
    const auto held = FirstRegularWith(*storage, entry->TypeId);
    const int32_t current = held ? held->Item->Count() : 0;
    // Caps the move at what is still missing: with 5 required and 2 held, a stack of 10 gives
    // min(3, 10) = 3 and a stack of 2 gives 2. With 5 already held the result is 0 and nothing is
    // sent.
    const int32_t count = std::min(entry->Count - current, item->Count());
    // Nothing is missing: no move the model would only refuse.
    if (count <= 0) return;
    // The item's own slot of the giver's layout, for tasks of several items too.
    cmd = std::make_shared<MoveItemCmd>();
    cmd->From(from->ContainerId(), from->StorageId(), from->Index())
        .To(storage->InventoryId(), storage->Id(), entry->Slot)
        .Count(count)
        .SetPlayerPlace(_playerPlace);
  }
  cmd->Execute();
}

void AdventureQuestTasksTabViewModel::ApplyItem(const std::shared_ptr<IItemLocation>& location,
                                                std::optional<int32_t> itemTypeId) {
  if (!location) return;
  auto cmd = std::make_shared<ApplyItemCmd>(location->ContainerId(), location->StorageId(),
                                            location->Index(), 1);
  cmd->SetPlayerPlace(_playerPlace);
  // The sound is tied to the command's start, not to the click, and is skipped if the tab is gone
  // by then. An unknown item type is passed on as -1.
  cmd->IfStarting([weak = WeakFrom(this), typeId = itemTypeId.value_or(-1)] {
    if (const auto self = weak.lock()) self->_sound->PostEventInventoryItems(typeId);
  });
  cmd->Execute();
}

void AdventureQuestTasksTabViewModel::OnPutAllClick() {
  auto cmd = std::make_shared<SupplyItemsForAdventureQuestCmd>(_giverId);
  cmd->SetPlayerPlace(_playerPlace);
  cmd->Execute();
}

// Stays false without a quest, its type or a user inventory, so put all is then reported as having
// nothing to supply.
void AdventureQuestTasksTabViewModel::UpdatePutAllState() {
  bool carried = false;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto quest = CurrentGiverQuest(model, _giverId);
    const auto type = quest ? QuestTypeOf(*_staticData, *quest) : nullptr;
    const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
    const auto items = inventory ? inventory->PocketsWithBackpack() : nullptr;
    if (type && items) {
      const auto storage = CurrentGiverStorage(model, _giverId);
      for (const InventoryItemTypeId missing : MissingItemsOf(*type, storage.get())) {
        // One carried item of a missing type is enough, whatever its count, so the search stops at
        // the first.
        if (items->Items().Exists(missing)) {
          carried = true;
          break;
        }
      }
    }
  }
  // Written after the guard's block has ended, so the panel is updated without this read guard
  // held.
  Inventory->SetPutAllState(carried);
}

}  // namespace game
