/*
 * Shows one required key type and turns gestures on the cell into calls to the moving behaviour of
 * its record. Set fills the name, tooltip, count and highlight from the static data and the
 * guarded model. Clicks and double clicks first go through GetItemLocation, which points the
 * shared record at a keyhole that holds such a key; drops are checked by CanPutItem instead. Item
 * lookups go through ItemAt, where a missing storage simply gives no item.
 */
#include "game/view_models/modules/chest/chest_key_view_model.h"

#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void ChestKeyViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                            const std::shared_ptr<KeyParams>& value) {
  Base::Set(guard, value);
  IsEmpty.Set(value == nullptr);
  if (!value) {
    SetSelected(false);
    IsHighlight.Set(false);
    return;
  }
  ItemTypeId->Set(value->ItemTypeId);
  const auto statics = _staticData->Data();
  const auto type =
      statics && statics->Inventory
          ? statics->Inventory->Item(static_cast<InventoryItemTypeId>(value->ItemTypeId))
          : nullptr;
  // Without static data or a known type the name and description stay unset, and the tooltip
  // description becomes empty.
  const auto name = type ? LocalizedText::ToText(type->Name) : std::nullopt;
  const auto description = type ? LocalizedText::ToText(type->Description) : std::nullopt;
  ItemName.SetLocalizedValue(name);
  DescriptionTooltipData tooltip;
  tooltip.InventoryItemTypeId = value->ItemTypeId;
  // Read back from ItemName, so it must follow SetLocalizedValue to match the name shown.
  tooltip.Header = ItemName.Value().value_or(std::string());
  tooltip.Description = description ? _localization->Localize(*description) : std::string();
  tooltip.CompareWithEquipment = false;
  TooltipDescription.Set(tooltip);
  // Locked once and held, so the selected cell cannot vanish between the checks.
  const auto selected = value->SelectedItem.lock();
  IsHighlight.Set(selected && selected->Selected() && HighligthIngredient(guard, selected));
  Count.Set(GetItemCount(guard, *value));
}

std::shared_ptr<InventoryItem> ChestKeyViewModel::ItemAt(const IGameplayModelReadonly& model,
                                                         const IItemLocation& at) {
  const auto storage = at.Storage(model);
  return storage ? storage->Items().OneAt(at.Index()) : nullptr;
}

// The type is read from the model at the selected cell's location, so a cell whose item is no
// longer there lights nothing.
bool ChestKeyViewModel::HighligthIngredient(const core::GuardRef<IGameplayModelReadonly>& guard,
                                            const std::shared_ptr<IInventoryItem>& item) const {
  if (!item || !item->Selected() || !_itemLocation) return false;
  const auto location = item->Location();
  if (!location) return false;
  const auto found = ItemAt(*guard.Model(), *location);
  return found && static_cast<int32_t>(found->TypeId) == _itemLocation->ItemTypeId;
}

int32_t ChestKeyViewModel::GetItemCount(const core::GuardRef<IGameplayModelReadonly>& guard,
                                        const IItemLocation& item) const {
  const auto found = ItemAt(*guard.Model(), item);
  return found ? found->Count() : 0;
}

// The guard ends with this method, so OnDrop calls MoveItem without holding it.
bool ChestKeyViewModel::CanPutItem(const std::shared_ptr<IItemLocation>& from) const {
  if (!from || !_itemLocation) return false;
  auto guard = _modelService->ReadOrUseCurrent();
  const auto found = ItemAt(*guard.Model(), *from);
  return found && static_cast<int32_t>(found->TypeId) == _itemLocation->ItemTypeId;
}

std::shared_ptr<KeyParams> ChestKeyViewModel::GetItemLocation() const {
  if (!_itemLocation) return nullptr;
  auto guard = _modelService->ReadOrUseCurrent();
  const auto storage = _itemLocation->Storage(*guard.Model());
  if (!storage) return nullptr;
  const InventoryStorageType& type = storage->Type();
  const auto keyType = static_cast<InventoryItemTypeId>(_itemLocation->ItemTypeId);
  for (const auto& slot : storage->Slots().All()) {
    // Other slots are passed over even when they hold a matching key. If keyholes 2 and 3 exist
    // and only 3 holds the key, the index becomes 3.
    if (!slot || type.SlotTypeAt(slot->Index) != SlotTypeId::Keyhole) continue;
    const auto item = storage->Items().OneAt(slot.get());
    if (!item || item->TypeId != keyType) continue;
    // Changes the shared record itself although the method is const, so whoever holds the record
    // sees the new index.
    _itemLocation->SetIndex(slot->Index);
    return _itemLocation;
  }
  return nullptr;
}

void ChestKeyViewModel::OnClick(bool isSelected) {
  if (!_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour) return;
  const bool select = isSelected && !IsSelected.Value();
  // Looked up before the sector is told, because the lookup also moves the record's index to the
  // keyhole the sector should act on.
  const auto location = GetItemLocation();
  IsSelected.Set(select && location != nullptr);
  // Needs the cell to be owned by a shared_ptr; shared_from_this throws otherwise.
  const auto self = std::static_pointer_cast<ChestKeyViewModel>(shared_from_this());
  behaviour->OnItemSelected(isSelected && location ? self : nullptr);
}

void ChestKeyViewModel::OnDoubleClick() {
  if (!_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour) return;
  const auto location = GetItemLocation();
  if (!location) return;
  // The record passed on already points at the keyhole found above.
  behaviour->MoveItem(location);
  SetSelected(false);
}

void ChestKeyViewModel::OnDrop(std::shared_ptr<IItemLocation> from) {
  if (!from || !_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour || !CanPutItem(from)) return;
  // Hands on the place the key comes from, not this cell's own location.
  behaviour->MoveItem(from);
}

void ChestKeyViewModel::OnDisabled() {
  Base::OnDisabled();
  // Set leaves the selection alone when it gets a record, so without this an old selection would
  // still be there when the cell is shown again.
  SetSelected(false);
  IsHighlight.Set(false);
}

}  // namespace game
