/*
 * Shows the recycler's stack in its cell and passes clicks, drops and double taps on to the moving
 * behaviour carried by the cell's location. The handlers share that inherited location and do
 * nothing without it or its behaviour. A click and a double tap first look the stack up again in
 * the model, because the index given at the last Set need not be the stack's slot.
 */
#include "game/view_models/modules/recycle/recycle_item_view_model.h"

#include <string>

#include "base/format.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {

void RecycleItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                               const std::shared_ptr<RecycleItemParams>& value) {
  BaseInteractableItemViewModel::Set(guard, value);
  const bool empty = !value || !value->ItemTypeId;
  IsEmpty.Set(empty);
  if (empty) {
    SetSelected(false);
    IsHighlight.Set(false);
    return;
  }
  const auto type = AsType(*value->ItemTypeId, *_staticData);
  // A type without storable info counts as one per stack, so a single such item reads "1/1".
  const int32_t most = type && type->StorableInfo ? type->StorableInfo->MaxStackSize : 1;
  DragCountText.Set(std::to_string(value->Count));
  StackCount.Set(base::Format("{0}/{1}", value->Count, most));
  ItemTypeId->Set(static_cast<int32_t>(*value->ItemTypeId));
  Count.Set(value->Count);
  // A run in progress can pass a type with a count of 0: the item is still shown, but there is
  // nothing to drag.
  Interactable.Set(value->Count > 0);
  const std::string name = type ? CraftingCellText(*_localization, type->Name.get()) : "";
  const std::string description =
      type ? CraftingCellText(*_localization, type->Description.get()) : "";
  TooltipDescription.Set(
      DescriptionTooltipData(static_cast<int32_t>(*value->ItemTypeId), name, false, {description}));
}

void RecycleItemViewModel::OnDisabled() {
  BaseInteractableItemViewModel::OnDisabled();
  SetSelected(false);
  IsHighlight.Set(false);
}

void RecycleItemViewModel::ReReadLocation() {
  if (!_itemLocation || !_itemLocation->ItemTypeId) return;
  const auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  const auto storage = model ? _itemLocation->Storage(*model) : nullptr;
  if (!storage) return;
  for (const SlotRange& range : storage->Type().Slots) {
    if (range.Type != SlotTypeId::Regular) continue;
    // The end of a range is exclusive. Empty slots and other types are skipped, and if nothing
    // matches the old index stays.
    for (int32_t index = range.Start; index < range.End; ++index) {
      const auto slot = storage->Slots().One(index);
      const auto item = slot ? storage->Items().One(slot->ItemId) : nullptr;
      if (!item || item->TypeId != *_itemLocation->ItemTypeId) continue;
      _itemLocation->SetIndex(slot->Index);
      Index.Set(slot->Index);
      return;
    }
  }
}

void RecycleItemViewModel::OnClick(bool isSelected) {
  if (!_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour) return;
  // A second click on a selected cell deselects it, and a call with false deselects it whatever
  // its state.
  SetSelected(isSelected ? !IsSelected.Value() : false);
  ReReadLocation();
  // The behaviour gets this cell even when the click has just toggled it off, so a user of the
  // selected item has to check Selected() as well.
  behaviour->OnItemSelected(isSelected ? WeakFrom(this).lock() : nullptr);
}

bool RecycleItemViewModel::CanPut(const std::shared_ptr<IItemLocation>& from) const {
  // An empty cell accepts any type at this point; whether the item can be recycled is tested in
  // RecycleViewModel::SendItemToWorkbench.
  if (!_itemLocation->ItemTypeId) return true;
  const auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  // The dragged item is looked up by its slot at the time of the drop, so a slot emptied during
  // the drag refuses it.
  const auto storage = model ? from->Storage(*model) : nullptr;
  const auto slot = storage ? storage->Slots().One(from->Index()) : nullptr;
  const auto item = slot ? storage->Items().One(slot->ItemId) : nullptr;
  return item && item->TypeId == *_itemLocation->ItemTypeId;
}

void RecycleItemViewModel::OnDrop(std::shared_ptr<IItemLocation> from) {
  if (!from || !_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (behaviour && CanPut(from)) behaviour->MoveItem(from);
}

void RecycleItemViewModel::OnDoubleClick() {
  if (!_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour) return;
  // The cell's own location is the source of the move, so its index has to be brought up to date
  // first.
  ReReadLocation();
  behaviour->MoveItem(_itemLocation);
  SetSelected(false);
}

}  // namespace game
