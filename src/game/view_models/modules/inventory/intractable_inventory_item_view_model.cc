#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"

#include <algorithm>
#include <utility>

#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"

namespace game {
namespace {

// The slot type at `index`, or none when no range of the type holds it (where SlotTypeAt throws).
std::optional<SlotTypeId> SlotTypeIfAny(const InventoryStorageType& type, int32_t index) {
  const auto range = std::find_if(type.Slots.begin(), type.Slots.end(),
                                  [index](const SlotRange& r) { return r.Contains(index); });
  if (range == type.Slots.end()) return std::nullopt;
  return range->Type;
}

// Whether `item` is a backpack worn in one of its own equipment slots: the slot type at `index`
// of `storage` is in its type's slot list.
bool IsWornBackpack(const InventoryItemType* itemType,
                    const InventoryStorageWrapperReadonly& storage, int32_t index) {
  if (!itemType || !itemType->EquipmentInfo || !itemType->EquipmentInfo->IsBackpack()) {
    return false;
  }
  const auto slotType = SlotTypeIfAny(storage.Type(), index);
  return slotType && itemType->EquipmentInfo->IsAppropriateFor(*slotType);
}

}  // namespace

void IntractableInventoryItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                            const std::shared_ptr<InventoryParams>& value) {
  Base::Set(guard, value);
  _markRequired = value ? value->MarkRequired : InventoryItemAction();
}

void IntractableInventoryItemViewModel::OnClick(bool isSelected) {
  if (!_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour) return;
  // A selected cell stays selected: the screen deselects through Selected.
  if (!IsSelected.Value()) IsSelected.Set(isSelected);
  const auto self = std::static_pointer_cast<IntractableInventoryItemViewModel>(shared_from_this());
  behaviour->OnItemSelected(isSelected ? self : nullptr);
  if (_markRequired) _markRequired(IsSelected.Value() ? self : nullptr);
  if (IsSelected.Value()) _sound->PostEvent(SoundEventId::ItemSelect, std::nullopt);
}

void IntractableInventoryItemViewModel::OnHiglight(bool isNeedHiglight) {
  if (!_itemLocation) return;
  const auto& hook = _itemLocation->SetHighlitedSlots();
  if (!hook) return;
  if (!isNeedHiglight) {
    hook(nullptr);
    return;
  }
  bool holdsItem = false;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const auto storage = _itemLocation->Storage(*guard.Model());
    holdsItem = storage && storage->Items().OneAt(_itemLocation->Index()) != nullptr;
  }
  // The screens' hooks expect the dragged cell to hold an item; without one they clear.
  const auto self = std::static_pointer_cast<IntractableInventoryItemViewModel>(shared_from_this());
  hook(holdsItem ? self : nullptr);
}

void IntractableInventoryItemViewModel::SetHighlited(core::GuardRef<IGameplayModelReadonly> guard,
                                                     const std::vector<SlotTypeId>& slotTypeIds) {
  const auto storage = _itemLocation ? _itemLocation->Storage(*guard.Model()) : nullptr;
  const auto slotType =
      storage ? SlotTypeIfAny(storage->Type(), _itemLocation->Index()) : std::nullopt;
  IsHiglight.Set(slotType &&
                 std::find(slotTypeIds.begin(), slotTypeIds.end(), *slotType) != slotTypeIds.end());
}

bool IntractableInventoryItemViewModel::CanMoveItem(const std::shared_ptr<IItemLocation>& from) {
  if (!from || !_itemLocation) return false;
  auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const IStaticDataService& statics = *_staticData;

  const auto sourceStorage = from->Storage(model);
  const auto sourceItem = sourceStorage ? sourceStorage->Items().OneAt(from->Index()) : nullptr;
  if (!sourceItem) return false;
  const auto sourceType = sourceItem->Type(statics);

  const auto* targetInventory = _itemLocation->Inventory(model);
  const auto targetStorage = _itemLocation->Storage(model);
  if (!targetInventory || !targetStorage) return false;
  const int32_t index = _itemLocation->Index();
  // A padding cell or an index beyond the storage: no slot to check, nothing moves.
  if (!SlotTypeIfAny(targetStorage->Type(), index)) return false;
  const auto targetItem = targetStorage->Items().OneAt(index);
  const auto targetType = targetItem ? targetItem->Type(statics) : nullptr;

  if (IsWornBackpack(sourceType.get(), *sourceStorage, from->Index())) {
    const auto* sourceInventory = from->Inventory(model);
    const auto own = sourceInventory ? sourceInventory->Storage(sourceItem.get()) : nullptr;
    if (own) {
      if (_itemLocation->ContainerId() == from->ContainerId() && targetStorage->Id() == own->Id()) {
        return false;
      }
      if (!own->IsEmpty()) return false;
    }
  }
  if (targetItem && IsWornBackpack(targetType.get(), *targetStorage, index)) {
    const auto own = targetInventory->Storage(targetItem.get());
    if (own && !own->IsEmpty()) return false;
  }
  if (SlotTypeIfAny(sourceStorage->Type(), from->Index()) == SlotTypeId::Crafting && targetItem &&
      targetItem->TypeId == sourceItem->TypeId) {
    return true;
  }
  if (targetStorage->Slots().Validate(sourceItem->TypeId, index)) return false;
  return !targetItem || !sourceStorage->Slots().Validate(targetItem->TypeId, from->Index());
}

void IntractableInventoryItemViewModel::OnDrop(std::shared_ptr<IItemLocation> from) {
  if (!from || !CanMoveItem(from)) return;
  if (const auto behaviour = _itemLocation->MovingBehaviour()) {
    behaviour->MoveItemTo(from, _itemLocation);
    return;
  }
  std::optional<SoundEventId> sound;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    sound = MoveSound(*guard.Model(), *from);
  }
  auto cmd = std::make_shared<MoveItemCmd>();
  cmd->From(from->ContainerId(), from->StorageId(), from->Index())
      .To(ContainerId.Value(), StorageId.Value(), Index.Value());
  if (_itemLocation->PlayerPlace()) cmd->SetPlayerPlace(_itemLocation->PlayerPlace());
  if (sound) {
    cmd->IfOk([sounds = _sound.Get(), event = *sound] { sounds->PostEvent(event, std::nullopt); });
  }
  cmd->Execute();
}

std::optional<SoundEventId> IntractableInventoryItemViewModel::MoveSound(
    const IGameplayModelReadonly& model, const IItemLocation& from) const {
  const auto source = from.Storage(model);
  const auto target = _itemLocation->Storage(model);
  if (source && source->Type().Id == StorageTypeId::Equipment) {
    const auto slotType = SlotTypeIfAny(source->Type(), from.Index());
    return GetSlotSoundEventId(slotType.value_or(SlotTypeId::Regular));
  }
  if (target && target->Type().Id == StorageTypeId::Equipment) {
    return GetSlotSoundEventId(static_cast<SlotTypeId>(_itemLocation->SlotTypeId()));
  }
  return std::nullopt;
}

SoundEventId IntractableInventoryItemViewModel::GetSlotSoundEventId(SlotTypeId slotType) {
  switch (slotType) {
    case SlotTypeId::Backpack:
      return SoundEventId::SlotEquippedBackpack;
    case SlotTypeId::Chest:
      return SoundEventId::SlotEquippedChest;
    case SlotTypeId::Legs:
      return SoundEventId::SlotEquippedLegs;
    case SlotTypeId::Head:
      return SoundEventId::SlotEquippedHead;
    case SlotTypeId::Gloves:
      return SoundEventId::SlotEquippedGloves;
    case SlotTypeId::Feet:
      return SoundEventId::SlotEquippedFeet;
    case SlotTypeId::Weapon:
      return SoundEventId::SlotEquippedWeapon;
    case SlotTypeId::Belt:
      return SoundEventId::SlotEquippedBelt;
    case SlotTypeId::TransportBackpack:
      return SoundEventId::SlotEquippedTransportBackpack;
    case SlotTypeId::Fuel:
      return SoundEventId::SlotEquippedFuel;
    default:
      return SoundEventId::None;
  }
}

void IntractableInventoryItemViewModel::OnDisabled() {
  Base::OnDisabled();
  IsHiglight.Set(false);
  SetSelected(false);
}

}  // namespace game
