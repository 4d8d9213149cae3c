/*
 * Turns a drop, double tap or split into inventory commands, choosing the side by comparing
 * container ids with the player's own. Set stores the place, the bench id and the inventory panel
 * that later calls read. MoveItem passes through MoveItemTo, which hands the guard it holds either
 * to the shared SendItemToInventory or to the bench hook of the derived class. Both
 * SendItemToInventory and SplitToInventory check the model first and then describe the move to a
 * command by ids and slot index.
 */
#include "game/view_models/modules/crafting/workbench_base_view_model.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"

namespace game {

void WorkbenchBaseViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                                 int32_t sceneObjectId,
                                 const std::shared_ptr<IInventory>& inventory) {
  PlayerPlace = std::move(playerPlace);
  ObjectId = sceneObjectId;
  BaseInventory = inventory;
  if (inventory) {
    // The parameter was moved from above, so the member is the copy to pass on from here.
    inventory->Set(PlayerPlace, WeakFrom(this).lock());
    // The panel keeps this callback, so it captures a weak pointer and a selection arriving after
    // this view model is gone does nothing.
    inventory->SetMarkCallback(
        sceneObjectId, [weak = WeakFrom(this)](const std::shared_ptr<IInventoryItem>& item) {
          if (const auto self = weak.lock()) {
            self->HighlightCorrectIngredient(item);
          }
        });
    inventory->SetPutAllVisibilty(true);
  }
  MarkAsDirty();
}

void WorkbenchBaseViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  MoveItemTo(location, nullptr);
}

void WorkbenchBaseViewModel::MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                                        const std::shared_ptr<IItemLocation>& to) {
  if (!from) return;
  auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
  // Without a user there is no container id to compare with, so neither side of the move can be
  // chosen.
  if (!player) return;
  const int32_t playerId = player->Id();
  if (!to) {
    // With player container 7, an untargeted stack in container 12 goes to the inventory, while
    // one already in 7 goes to the bench.
    if (from->ContainerId() != playerId) {
      SendItemToInventory(guard, PlayerPlace, from, nullptr, *_staticData);
    } else {
      SendItemToWorkbench(guard, from, nullptr);
    }
    return;
  }
  // Only the target decides here, so a drag from one player slot to another also takes the
  // inventory path.
  if (to->ContainerId() == playerId) {
    SendItemToInventory(guard, PlayerPlace, from, to, *_staticData);
  } else {
    SendItemToWorkbench(guard, from, to);
  }
}

void WorkbenchBaseViewModel::HighlightCorrectIngredient(
    const std::shared_ptr<IInventoryItem>& item) {
  (void)item;
}

std::shared_ptr<InventoryItem> WorkbenchBaseViewModel::GetItem(
    core::GuardRef<IGameplayModelReadonly> guard, const IItemLocation& location) {
  return Locate(*guard.Model(), location).Item;
}

void WorkbenchBaseViewModel::SendItemToInventory(
    core::GuardRef<IGameplayModelReadonly> guard,
    const std::shared_ptr<SceneObjectPlace>& playerPlace,
    const std::shared_ptr<IItemLocation>& fromState,
    const std::shared_ptr<IItemLocation>& toLocation, const IStaticDataService& statics) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
  if (!player || !fromState) return;
  const auto moved = Locate(model, *fromState);
  // An empty source slot ends the move here; the code below dereferences both parts.
  if (!moved.Item || !moved.Storage) return;
  const auto pockets = player->Pockets();
  const auto backpack = player->Backpack();

  // The worn backpack leaves its slot only empty, and only when the pockets take it.
  if (backpack) {
    // Compares item ids rather than types, so a spare backpack lying in an ordinary slot does not
    // count as the worn one.
    const auto backpackSlots = moved.Storage->Slots().Of(SlotTypeId::Backpack);
    const bool worn =
        std::any_of(backpackSlots.begin(), backpackSlots.end(),
                    [&moved](const auto& slot) { return slot && slot->ItemId == moved.Item->Id; });
    // The missing-pockets test has to stay ahead of CanPutAny, which is called through that
    // pointer.
    if (worn && (!backpack->IsEmpty() || !pockets ||
                 !pockets->CanPutAny(*moved.Item, SlotTypeId::Regular))) {
      return;
    }
  }

  // Captures by reference, which is enough because it is only called before this function returns.
  // It sets no count on the command.
  const auto moveTo = [&](int32_t storageId, int32_t index) {
    auto cmd = std::make_shared<MoveItemCmd>();
    cmd->From(fromState->ContainerId(), fromState->StorageId(), fromState->Index())
        .To(player->Id(), storageId, index)
        .SetPlayerPlace(playerPlace);
    cmd->Execute();
  };

  if (toLocation) {
    const auto target = Locate(model, *toLocation);
    if (!target.Item) {
      moveTo(toLocation->StorageId(), toLocation->Index());
      return;
    }
    if (target.Item->TypeId != moved.Item->TypeId) return;
    // The limit depends on the storage holding the target. With a limit of 20, a target of 15
    // receives the move directly, while one of 20 falls through to the spreading put below.
    if (target.Storage &&
        target.Item->Count() < target.Item->MaxStackSizeIn(*target.Storage, statics)) {
      moveTo(toLocation->StorageId(), toLocation->Index());
      return;
    }
  }

  // Either container may be absent, so only the ids of those present are listed; with neither
  // there is no destination and nothing is sent.
  std::vector<int32_t> storages;
  if (pockets) storages.push_back(pockets->Id());
  if (backpack) storages.push_back(backpack->Id());
  if (storages.empty()) return;
  auto cmd = std::make_shared<PutItemCmd>();
  cmd->From(fromState->ContainerId(), fromState->StorageId(), fromState->Index())
      .To(player->Id(), std::move(storages))
      .SetPlayerPlace(playerPlace);
  cmd->Execute();
}

void WorkbenchBaseViewModel::SplitToInventory(core::GuardRef<IGameplayModelReadonly> guard,
                                              const std::shared_ptr<IItemLocation>& itemLocation) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
  const auto carried = player ? player->PocketsWithBackpack() : nullptr;
  if (!carried) return;
  // The free slot is looked up before the item, so with a full inventory the split ends without
  // touching the selection.
  const auto [freeStorage, freeIndex] = carried->Slots().FreeIndex(SlotTypeId::Regular);
  if (!freeStorage || !freeIndex) return;
  const auto item = GetItem(guard, *itemLocation);
  // The selected slot no longer holds an item, so the selection and the panel's divide state are
  // cleared instead of staying on an empty cell.
  if (!item) {
    if (const auto& selected = SelectedItem()) selected->SetSelected(false);
    if (const auto panel = BaseInventory.lock()) panel->SetDevideState(false);
    return;
  }
  // A stack of 3 or more leaves a choice of amount, so the popup receives both ends of the move
  // and the player's place. A stack of 2 can only be split one way and skips it.
  if (item->Count() > 2) {
    auto popup = std::make_shared<SplitItemPopupNavigation>();
    popup->ContainerId = itemLocation->ContainerId();
    popup->StorageId = itemLocation->StorageId();
    popup->Index = itemLocation->Index();
    popup->FreeContainerId = player->Id();
    popup->FreeStorageId = freeStorage->Id();
    popup->FreeIndex = *freeIndex;
    popup->PlayerPlace = PlayerPlace;
    popup->Open();
    return;
  }
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(itemLocation->ContainerId(), itemLocation->StorageId(), itemLocation->Index())
      .To(player->Id(), freeStorage->Id(), *freeIndex)
      .Count(item->Count() / 2)
      .SetPlayerPlace(PlayerPlace);
  cmd->Execute();
}

}  // namespace game
