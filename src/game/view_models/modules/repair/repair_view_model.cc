/*
 * Decides which moves the repair tab allows between the workshop and the pockets and backpack, and
 * sets the panel's buttons to match. Double clicks and the use button check the model under a
 * guard and produce an Action, which is run only after the guard's scope has closed. Drops follow
 * the same order but call the base's move directly. An empty Action means that nothing happens,
 * while a refused return from the workshop yields an Action that shows a notification.
 */
#include "game/view_models/modules/repair/repair_view_model.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/inventory/slot_type_lookup.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"

namespace game {
namespace {

const IInventoryWrapperReadonly* RepairTabInventory(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Inventory() : nullptr;
}

// A null storage counts as not the workshop, so a location that resolves to no storage takes the
// path into the workshop, where the missing item ends it.
bool IsWorkshop(const InventoryStorageWrapperReadonly* storage) {
  return storage && storage->Type().Id == StorageTypeId::Workshop;
}

// The slot type of the storage's index; none outside every range or without a storage.
std::optional<SlotTypeId> SlotTypeOf(const InventoryStorageWrapperReadonly* storage,
                                     int32_t index) {
  return storage ? SlotTypeIfAny(storage->Type(), index) : std::nullopt;
}

}  // namespace

// Hands this tab to the panel and to the workshop cells as their behaviour. It uses
// shared_from_this, so the tab must already be owned by a shared_ptr; calling this from a
// constructor would fail.
void RepairViewModel::Set(const std::shared_ptr<IInventory>& inventory) {
  BaseInventory = inventory;
  const auto self = std::static_pointer_cast<RepairViewModel>(shared_from_this());
  if (inventory) inventory->Set(nullptr, self);
  WorkshopInfo->Set(self);
  MarkAsDirty();
}

// Adds the inventory, its pockets and its workshop to the base's subscriptions, so a change in any
// of them refreshes the tab. Without a user or an inventory only the base's remain.
void RepairViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInventoryViewModel::Subscribe(subscriber, guard);
  const auto* inventory = RepairTabInventory(*guard.Model());
  if (!inventory) return;
  subscriber.Enable(inventory->OnChanged());
  if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
  if (const auto workshop = inventory->Workshop()) subscriber.Enable(workshop->OnChanged);
}

void RepairViewModel::MoveItem(const std::shared_ptr<IItemLocation>& location) {
  if (!location) return;
  // Declared outside the block so that it outlives the guard; the command or notification then
  // runs with the guard already released.
  Action act;
  {
    auto held = _modelService->ReadOrUseCurrent();
    const core::GuardRef<IGameplayModelReadonly> guard = held;
    act = IsWorkshop(location->Storage(*guard.Model()).get()) ? MoveItemToInventory(guard, location)
                                                              : MoveItemToWorkshop(guard, location);
  }
  if (act) act();
}

bool RepairViewModel::CanMoveBackpack(const IGameplayModelReadonly& model,
                                      const InventoryItem& itemToMove) {
  // The rule concerns backpacks only; all other items pass at once.
  if (!itemToMove.EquipmentInfo || !itemToMove.EquipmentInfo->IsBackpack()) return true;
  const auto* inventory = RepairTabInventory(model);
  const auto worn = inventory ? inventory->Backpack() : nullptr;
  // Without a worn backpack nothing can be inside it.
  return !worn || worn->IsEmpty();
}

// Tells whether the item fits. A backpack is measured against the pockets alone, any other item
// against pockets and backpack together; a missing storage counts as no room.
bool RepairViewModel::SlotsAvailable(const IGameplayModelReadonly& model,
                                     const InventoryItem& itemToMove) const {
  const auto* inventory = RepairTabInventory(model);
  if (!inventory) return false;
  if (itemToMove.EquipmentInfo && itemToMove.EquipmentInfo->IsBackpack()) {
    const auto pockets = inventory->Pockets();
    return pockets && pockets->CanPut(itemToMove);
  }
  const auto both = inventory->PocketsWithBackpack();
  return both && both->CanPut(itemToMove);
}

// Builds the way out of the workshop: either a put command or a notification that says why the
// item stays. The backpack rule is tested before space, so a backpack held back by a filled worn
// one reports that reason even if the pockets are full too.
RepairViewModel::Action RepairViewModel::MoveItemToInventory(
    core::GuardRef<IGameplayModelReadonly> guard, const std::shared_ptr<IItemLocation>& location) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto located = Locate(model, *location);
  const auto* inventory = RepairTabInventory(model);
  if (!located.Item || !inventory) return {};
  const InventoryItem& item = *located.Item;
  // The notification runs later, when the tab may be gone, so it holds the tab weakly and does
  // nothing if the lock fails.
  const auto weak = WeakFrom(this);
  const auto notify = [weak](const char* key) -> Action {
    return [weak, key] {
      if (const auto self = weak.lock()) {
        self->_notifications->Enqueue(std::make_shared<SimpleGameNotification>(key, true));
      }
    };
  };
  if (!CanMoveBackpack(model, item)) return notify(BackpackFullKey);
  if (!SlotsAvailable(model, item)) return notify(InventoryFullKey);
  // Only equipment and toolboxes leave this way; other items stay without a message.
  if (!item.EquipmentInfo && !item.ToolboxInfo) return {};
  // Pockets are listed before the backpack, and a storage the player lacks is skipped. With no
  // backpack worn the list holds just the pockets' id.
  std::vector<int32_t> targets;
  if (const auto pockets = inventory->Pockets()) targets.push_back(pockets->Id());
  if (const auto backpack = inventory->Backpack()) targets.push_back(backpack->Id());
  auto cmd = std::make_shared<PutItemCmd>();
  cmd->From(location->ContainerId(), location->StorageId(), location->Index())
      .To(inventory->Id(), std::move(targets));
  // The command carries ids and indices, not references into the model, so it can run after the
  // guard is released.
  return [cmd] { cmd->Execute(); };
}

// Picks the workshop slot by the item's kind: one with a repair category goes to the Regular slot,
// a toolbox to the Toolbox slot, and anything else yields an empty Action.
RepairViewModel::Action RepairViewModel::MoveItemToWorkshop(
    core::GuardRef<IGameplayModelReadonly> guard, const std::shared_ptr<IItemLocation>& location) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto located = Locate(model, *location);
  const auto* inventory = RepairTabInventory(model);
  const auto workshop = inventory ? inventory->Workshop() : nullptr;
  if (!located.Item || !workshop) return {};
  const auto type = located.Item->Type(*_staticData);
  if (!type) return {};
  SlotTypeId target = SlotTypeId::Regular;
  if (type->Category) {
    // A new item is refused while the workshop's slots hold a Repair entry; toolboxes are not
    // bound by this.
    if (workshop->Slots().Exists(SlotTypeId::Repair)) return {};
  } else if (type->IsToolbox()) {
    target = SlotTypeId::Toolbox;
  } else {
    return {};
  }
  // The slot index comes from the workshop type's ranges, not from a constant. If the Toolbox
  // range starts at 1, for instance, a toolbox is sent to slot 1; a workshop without such a range
  // takes nothing.
  const auto& ranges = workshop->Type().Slots;
  const auto range = std::find_if(ranges.begin(), ranges.end(),
                                  [target](const auto& r) { return r.Type == target; });
  if (range == ranges.end()) return {};
  const int32_t containerId = inventory->Id();
  const int32_t storageId = workshop->Id();
  const int32_t slot = range->Start;
  // Copies the ids and the slot by value, because inventory and workshop must not be used once the
  // guard is gone. The four-argument MoveItem is the base's overload.
  return [weak = WeakFrom(this), location, containerId, storageId, slot] {
    if (const auto self = weak.lock()) self->MoveItem(location, containerId, storageId, slot);
  };
}

void RepairViewModel::MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                                 const std::shared_ptr<IItemLocation>& to) {
  if (!from || !to) return;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto target = to->Storage(model);
    const auto source = from->Storage(model);
    const auto dragged = Locate(model, *from).Item;
    if (!dragged) return;
    // Null when the target slot is empty or has no storage; the drop is then a plain move and the
    // swap rule below does not apply.
    const auto targetItem = target ? target->Items().OneAt(to->Index()) : nullptr;
    if (IsWorkshop(target.get())) {
      // The workshop's own slot types decide; a drop on a slot outside its ranges is none.
      const auto slotType = SlotTypeOf(target.get(), to->Index());
      // The Repair slot only gives items out, so nothing can be dropped on it.
      if (!slotType || *slotType == SlotTypeId::Repair) return;
      if (*slotType != SlotTypeId::Toolbox) {
        const auto type = dragged->Type(*_staticData);
        // Onto the Regular slot goes only an item with a repair category, and only while no Repair
        // entry exists.
        if (!type || !type->Category || target->Slots().Exists(SlotTypeId::Repair)) return;
      }
    }
    // What the item slot would receive back in a swap must be repairable.
    if (IsWorkshop(source.get()) &&
        SlotTypeOf(source.get(), from->Index()) == SlotTypeId::Regular && targetItem) {
      const auto swapped = targetItem->Type(*_staticData);
      if (!swapped || !swapped->Category) return;
    }
  }
  BaseInventoryViewModel::MoveItem(from, to->ContainerId(), to->StorageId(), to->Index());
}

void RepairViewModel::HighlightItem(const std::shared_ptr<IInventoryItem>& item) {
  WorkshopInfo->HighlightCorrectItem(item);
}

// The base runs first and its states stand for every item but a toolbox; the toolbox settings are
// written over them and would be lost if the order were reversed.
void RepairViewModel::UpdateButtonState(core::GuardRef<IGameplayModelReadonly> guard) {
  BaseInventoryViewModel::UpdateButtonState(guard);
  const auto panel = BaseInventory.lock();
  if (!panel) return;
  const auto& selected = SelectedItem();
  if (!selected || !selected->Selected()) {
    panel->ResetButtonState();
    return;
  }
  const auto location = selected->Location();
  const auto located = location ? Locate(*guard.Model(), *location) : LocatedItem{};
  const auto type = located.Item ? located.Item->Type(*_staticData) : nullptr;
  if (!type || !type->IsToolbox()) return;
  panel->SetDeleteState(true);
  panel->SetDevideState(false);
  // Use means putting the toolbox into the workshop, so it is off for one that already lies there.
  panel->SetApplyState(!IsWorkshop(located.Storage.get()));
  panel->SetPutAllVisibilty(false);
  panel->SetUseText(_localization->Localize(InventoryButtonUseButtonKey));
}

// Splits the click by the selected item's type. The toolbox case builds its Action under the
// guard, and both cases act after the guard's scope.
void RepairViewModel::OnApplyClick() {
  const auto& selected = SelectedItem();
  if (!selected || !selected->Selected()) return;
  const auto location = selected->Location();
  if (!location) return;
  Action act;
  bool toolbox = false;
  {
    auto held = _modelService->Read();
    const core::GuardRef<IGameplayModelReadonly> guard = held;
    const auto located = Locate(*guard.Model(), *location);
    // The selection can outlive its item, for example after the item was moved or used up. The
    // stale selection is then cleared and use is switched off.
    if (!located.Item) {
      selected->SetSelected(false);
      if (const auto panel = BaseInventory.lock()) panel->SetApplyState(false);
      return;
    }
    const auto type = located.Item->Type(*_staticData);
    toolbox = type && type->IsToolbox();
    if (toolbox) act = MoveItemToWorkshop(guard, location);
  }
  if (!toolbox) {
    BaseInventoryViewModel::OnApplyClick();
    return;
  }
  // Empty when MoveItemToWorkshop found no fitting slot; the click then does nothing.
  if (act) act();
}

}  // namespace game
