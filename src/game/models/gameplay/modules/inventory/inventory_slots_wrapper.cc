/*
 * Answers questions about one storage's slots by reading its current record and static type at
 * each call, keeping no results of its own. Queries by index or by item go through the record's
 * Lookup, while those by slot type, item type or predicate walk the slot list in order and skip
 * null entries. The free-index methods join the two: the static type supplies the candidate
 * indexes and Lookup tells which are taken. Validate looks only at the slot's type and the item's
 * static row, so an occupied slot can still pass.
 */
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"

#include <algorithm>
#include <string>

#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kSlotsInvalidSlot = static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot);

// Builds the refusal without throwing it, since Validate hands the exception back and its caller
// decides whether to raise it.
core::LogicException CannotPutToSlot(const InventoryItemType& item, SlotTypeId slotType) {
  return core::LogicException(kSlotsInvalidSlot, "Cannot put {0} to slot {1}.", item.Id, slotType);
}

}  // namespace

const ISlotsWrapperReadonly::SlotList& InventorySlotsWrapper::All() const {
  // This is the record's own vector, not a copy, so adding or erasing slots while looping over it
  // invalidates the loop. The methods that return a SlotList by value copy the pointers, and their
  // lists survive such changes while still sharing the slot objects.
  return _storage.Storage()->Slots;
}

ISlotsWrapperReadonly::SlotList InventorySlotsWrapper::Of(SlotTypeId type) const {
  const InventoryStorageType& storageType = _storage.Type();
  SlotList slots;
  for (const Slot& slot : All()) {
    // One occupied slot outside every range of the storage type makes the whole query throw,
    // whichever type was asked for.
    if (slot && storageType.SlotTypeAt(slot->Index) == type) slots.push_back(slot);
  }
  return slots;
}

ISlotsWrapperReadonly::SlotList InventorySlotsWrapper::Of(SlotTypeId type,
                                                          InventoryItemTypeId with) const {
  SlotList slots;
  for (const Slot& slot : Of(type)) {
    // The dereference needs no null check because Of(type) has already dropped null entries.
    if (Holds(*slot, with)) slots.push_back(slot);
  }
  return slots;
}

ISlotsWrapperReadonly::SlotList InventorySlotsWrapper::With(InventoryItemTypeId item) const {
  SlotList slots;
  for (const Slot& slot : All()) {
    if (slot && Holds(*slot, item)) slots.push_back(slot);
  }
  return slots;
}

ISlotsWrapperReadonly::SlotList InventorySlotsWrapper::Except(
    const std::vector<SlotTypeId>& types) const {
  const InventoryStorageType& storageType = _storage.Type();
  SlotList slots;
  for (const Slot& slot : All()) {
    if (!slot) continue;
    const SlotTypeId type = storageType.SlotTypeAt(slot->Index);
    // With an empty list of types nothing is excluded and every non-null slot is returned, though
    // each index must still lie in a range of the storage type.
    if (std::find(types.begin(), types.end(), type) == types.end()) slots.push_back(slot);
  }
  return slots;
}

ISlotsWrapperReadonly::Slot InventorySlotsWrapper::One(int32_t index) const {
  const InventoryStorage& record = *_storage.Storage();
  // The position is valid only for this record's Slots as they are now, so it is used at once and
  // not kept. A negative position means that no slot has the index.
  const int32_t position = record.Lookup.PositionOf(record, index);
  return position < 0 ? nullptr : record.Slots[static_cast<size_t>(position)];
}

ISlotsWrapperReadonly::Slot InventorySlotsWrapper::One(SlotTypeId type) const {
  const InventoryStorageType& storageType = _storage.Type();
  for (const Slot& slot : All()) {
    // The walk stops at the first match, so a slot with an index outside every range throws only
    // when it comes before that match.
    if (slot && storageType.SlotTypeAt(slot->Index) == type) return slot;
  }
  return nullptr;
}

ISlotsWrapperReadonly::Slot InventorySlotsWrapper::One(SlotTypeId type,
                                                       InventoryItemTypeId id) const {
  const InventoryStorageType& storageType = _storage.Type();
  for (const Slot& slot : All()) {
    // Holds comes last, so the item is looked up only for slots that already have the right type.
    if (slot && storageType.SlotTypeAt(slot->Index) == type && Holds(*slot, id)) return slot;
  }
  return nullptr;
}

ISlotsWrapperReadonly::Slot InventorySlotsWrapper::One(const SlotPredicate& predicate) const {
  for (const Slot& slot : All()) {
    if (slot && predicate(*slot)) return slot;
  }
  return nullptr;
}

ISlotsWrapperReadonly::Slot InventorySlotsWrapper::One(const InventoryItem* with) const {
  if (!with) return nullptr;
  const InventoryStorage& record = *_storage.Storage();
  // Only the id is compared, not the object: an item of another storage with the same Id would
  // find this storage's slot.
  const int32_t position = record.Lookup.PositionOfItem(record, with->Id);
  return position < 0 ? nullptr : record.Slots[static_cast<size_t>(position)];
}

ISlotsWrapperReadonly::Slot InventorySlotsWrapper::Required(int32_t index) const {
  Slot slot = One(index);
  if (!slot) throw core::LogicException("Slot with index '{0}' was not found.", index);
  return slot;
}

ISlotsWrapperReadonly::Slot InventorySlotsWrapper::Required(SlotTypeId type) const {
  Slot slot = One(type);
  if (!slot) throw core::LogicException("Slot of type '{0}' was not found.", type);
  return slot;
}

std::optional<int32_t> InventorySlotsWrapper::FreeIndex(SlotTypeId type) const {
  const InventoryStorage& record = *_storage.Storage();
  for (const int32_t index : _storage.Type().SlotsOf(type)) {
    // Candidates are tried in the order SlotsOf gives them. If it gives 3, 4, 5 and slots 3 and 5
    // are occupied, 3 is passed over and 4 is returned.
    if (record.Lookup.PositionOf(record, index) < 0) return index;
  }
  return std::nullopt;
}

int32_t InventorySlotsWrapper::RequiredFreeIndex(SlotTypeId type) const {
  const std::optional<int32_t> index = FreeIndex(type);
  if (!index) throw core::LogicException("Free slot of type '{0}' was not found.", type);
  return *index;
}

bool InventorySlotsWrapper::TryGetFreeIndex(SlotTypeId type, int32_t& index) const {
  const std::optional<int32_t> free = FreeIndex(type);
  // Zero can also be a real free index, so callers must go by the return value and not by the
  // index.
  index = free.value_or(0);
  return free.has_value();
}

std::optional<core::LogicException> InventorySlotsWrapper::Validate(InventoryItemTypeId id,
                                                                    int32_t index) const {
  return Validate(*RequiredType(id, _storage.StaticService()), index);
}

std::optional<core::LogicException> InventorySlotsWrapper::Validate(const InventoryItemType& item,
                                                                    int32_t index) const {
  // An index outside every range throws here instead of coming back as a returned exception, so
  // callers have to expect both.
  const SlotTypeId slotType = _storage.Type().SlotTypeAt(index);
  switch (slotType) {
    case SlotTypeId::Regular:
    case SlotTypeId::Upgrade:
    case SlotTypeId::PvpChestStore:
    case SlotTypeId::PvpChestOpen:
    case SlotTypeId::Fuel:
    case SlotTypeId::HorsePvpChest:
      // These slot types take any item, whatever its static row says.
      return std::nullopt;
    case SlotTypeId::Keyhole:
      if (item.IsKey()) return std::nullopt;
      return CannotPutToSlot(item, slotType);
    case SlotTypeId::Toolbox:
      if (item.IsToolbox()) return std::nullopt;
      return CannotPutToSlot(item, slotType);
    case SlotTypeId::Backpack:
    case SlotTypeId::Chest:
    case SlotTypeId::Legs:
    case SlotTypeId::Head:
    case SlotTypeId::Gloves:
    case SlotTypeId::Feet:
    case SlotTypeId::Weapon:
    case SlotTypeId::Belt:
    case SlotTypeId::TransportBackpack:
      // An item without EquipmentInfo is refused by all of these slots; one that has it must also
      // accept this particular slot type.
      if (item.EquipmentInfo && item.EquipmentInfo->IsAppropriateFor(slotType)) return std::nullopt;
      return CannotPutToSlot(item, slotType);
    case SlotTypeId::Crafting:
      // No item passes for this type, so the row serves only to name the item in the message.
      return CannotPutToSlot(item, slotType);
    case SlotTypeId::Repair:
      // Refuses every item too, but under a different error code from the other refusals, so
      // callers can tell the two apart.
      return core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_ItemCannotBeSwitched),
                                  "Cannot put any items to slot {0}.", slotType);
    default:
      // Reached by a slot type without a case above: a new type is refused until it gets one. The
      // message carries its number as well.
      return core::LogicException(kSlotsInvalidSlot, "Slot of type {0} ({1}) was not processed.",
                                  slotType, std::to_string(static_cast<int32_t>(slotType)));
  }
}

bool InventorySlotsWrapper::Holds(const InventorySlot& slot, InventoryItemTypeId id) const {
  std::shared_ptr<InventoryItem> item;
  // A slot whose ItemId is missing from Items, or maps to a null item, holds no type and gives
  // false, not an error.
  return _storage.Storage()->Items.TryGetValue(slot.ItemId, item) && item && item->TypeId == id;
}

}  // namespace game
