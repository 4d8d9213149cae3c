/*
 * Answers item queries by walking the storage's item map or by going from its slots to that map.
 * Slots hold only item ids, so each slot query ends in a look-up by id, and an id without an item
 * counts as an empty slot. List queries drop null entries, single look-ups give null when nothing
 * is found, and the Required forms turn that null into an exception. Nothing is cached here, so
 * results follow the storage's records at the time of the call.
 */
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"

namespace game {

IItemsWrapperReadonly::ItemList InventoryItemsWrapper::All() const {
  ItemList items;
  for (const auto& [id, item] : _storage.Storage()->Items) {
    if (item) items.push_back(item);
  }
  return items;
}

IItemsWrapperReadonly::ItemList InventoryItemsWrapper::Of(InventoryItemTypeId id) const {
  ItemList items;
  for (const auto& [key, item] : _storage.Storage()->Items) {
    if (item && item->TypeId == id) items.push_back(item);
  }
  return items;
}

IItemsWrapperReadonly::ItemList InventoryItemsWrapper::Of(InventoryItemTypeId id,
                                                          SlotTypeId at) const {
  // Filters the result of At, so the order is that of the slots and not of the map. At has already
  // dropped empty slots, which is why the items are used without a null check.
  ItemList items;
  for (const Item& item : At(at)) {
    if (item->TypeId == id) items.push_back(item);
  }
  return items;
}

IItemsWrapperReadonly::ItemList InventoryItemsWrapper::At(SlotTypeId type) const {
  ItemList items;
  for (const auto& slot : _storage.Slots().Of(type)) {
    // A null slot, or one whose ItemId is not in the map, gives null here and adds nothing. Two
    // slots naming the same item would list it twice.
    if (Item item = OneAt(slot.get())) items.push_back(std::move(item));
  }
  return items;
}

IItemsWrapperReadonly::ItemList InventoryItemsWrapper::WithType(
    const std::function<bool(const InventoryItemType&)>& test) const {
  const IStaticDataService& service = _storage.StaticService();
  ItemList items;
  for (const auto& [id, item] : _storage.Storage()->Items) {
    if (!item) continue;
    // The row is resolved for each item through the static data service; an open ItemTypesScope
    // for that service keeps the whole walk on one static data.
    const auto type = item->Type(service);
    if (type && test(*type)) items.push_back(item);
  }
  return items;
}

IItemsWrapperReadonly::ItemList InventoryItemsWrapper::Foods() const {
  return WithType([](const InventoryItemType& type) { return type.IsFood(); });
}

IItemsWrapperReadonly::ItemList InventoryItemsWrapper::Weapons() const {
  return WithType([](const InventoryItemType& type) {
    return type.EquipmentInfo && type.EquipmentInfo->IsWeapon();
  });
}

IItemsWrapperReadonly::ItemList InventoryItemsWrapper::Armors() const {
  return WithType([](const InventoryItemType& type) {
    // The tests are not exclusive: equipment with both a weapon part and armour above 0 is listed
    // by Weapons and by Armors.
    return type.EquipmentInfo && type.EquipmentInfo->IsArmor();
  });
}

// Goes by what the type allows, not by where the item is now: an item lying in another slot, or in
// none, is listed too.
IItemsWrapperReadonly::ItemList InventoryItemsWrapper::Pieces(SlotTypeId slot) const {
  return WithType([slot](const InventoryItemType& type) {
    return type.EquipmentInfo && type.EquipmentInfo->IsAppropriateFor(slot);
  });
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::One(int32_t id) const {
  const InventoryStorage::ItemMap& items = _storage.Storage()->Items;
  const auto found = items.find(id);
  // A null entry stored under the id looks the same to the caller as a missing id.
  return found == items.end() ? nullptr : found->second;
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::One(InventoryItemTypeId id) const {
  return One([id](const InventoryItem& item) { return item.TypeId == id; });
}

// Stops at the first match in map order; the predicate is never called for null entries.
IItemsWrapperReadonly::Item InventoryItemsWrapper::One(const ItemPredicate& predicate) const {
  for (const auto& [id, item] : _storage.Storage()->Items) {
    if (item && predicate(*item)) return item;
  }
  return nullptr;
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::OneAt(int32_t index) const {
  // The pointer returned by One lives until the end of this full expression, so the raw slot
  // pointer stays valid while OneAt reads it.
  return OneAt(_storage.Slots().One(index).get());
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::OneAt(SlotTypeId type) const {
  // Looks only at the first slot of the type: if that one is empty the result is null, even when a
  // later slot of the same type holds an item.
  return OneAt(_storage.Slots().One(type).get());
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::OneAt(const InventorySlot* slot) const {
  return slot ? One(slot->ItemId) : nullptr;
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::Required(int32_t id) const {
  Item item = One(id);
  if (!item) throw core::LogicException("Item with id '{0}' was not found.", id);
  return item;
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::Required(InventoryItemTypeId id) const {
  Item item = One(id);
  if (!item) throw core::LogicException("Item of type '{0}' was not found.", id);
  return item;
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::RequiredAt(int32_t index) const {
  Item item = OneAt(index);
  if (!item) throw core::LogicException("Item at slot with index '{0}' was not found.", index);
  return item;
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::RequiredAt(SlotTypeId type) const {
  Item item = OneAt(type);
  if (!item) throw core::LogicException("Item at slot of type '{0}' was not found.", type);
  return item;
}

IItemsWrapperReadonly::Item InventoryItemsWrapper::RequiredAt(const InventorySlot* slot) const {
  Item item = OneAt(slot);
  if (!item) {
    // The text is put together here because the slot itself may be null and then has no index to
    // report; "<null>" takes its place.
    throw core::LogicException("Item at slot with index '" +
                               (slot ? std::to_string(slot->Index) : std::string("<null>")) +
                               "' was not found.");
  }
  return item;
}

int32_t InventoryItemsWrapper::IndexOf(int32_t id) const {
  const InventoryStorage& record = *_storage.Storage();
  const int32_t position = record.Lookup.PositionOfItem(record, id);
  // The look-up gives a position in the slot list, while callers want the slot's own Index: if the
  // slot at position 2 has Index 5, the result is 5.
  return position < 0 ? -1 : record.Slots[static_cast<size_t>(position)]->Index;
}

int32_t InventoryItemsWrapper::CountOf(InventoryItemTypeId id) const {
  // A walk of the held map, as Of(id) would list them, without making the list.
  uint32_t sum = 0;  // 32-bit wrap-around, as the counts of the model
  for (const auto& [key, item] : _storage.Storage()->Items) {
    if (item && item->TypeId == id) sum += static_cast<uint32_t>(item->Count());
  }
  return static_cast<int32_t>(sum);
}

int32_t InventoryItemsWrapper::CountOf(InventoryItemTypeId id, SlotTypeId at) const {
  // Summed unsigned because signed overflow is undefined: 2147483647 and 1 add up to 2147483648,
  // which becomes -2147483648 on return. An item named by two slots of the type is counted twice,
  // as Of lists it twice.
  uint32_t sum = 0;
  for (const Item& item : Of(id, at)) sum += static_cast<uint32_t>(item->Count());
  return static_cast<int32_t>(sum);
}

// Compares by the Id alone, so the row passed in need not be the object the static data holds.
bool InventoryItemsWrapper::Exists(const InventoryItemType& type) const { return Exists(type.Id); }

bool InventoryItemsWrapper::ExistsLowerLevelOf(InventoryItemTypeId id) const {
  // An id without a row throws LogicException, even when the storage is empty. The returned
  // pointer keeps the row alive until the walk is over.
  return ExistsLowerLevelOf(*RequiredType(id, _storage.StaticService()));
}

bool InventoryItemsWrapper::ExistsLowerLevelOf(const InventoryItemType& type) const {
  const IStaticDataService& service = _storage.StaticService();
  return One([&](const InventoryItem& item) {
           // The type's chain is walked for each item until one matches. If level 3 follows 2 and
           // 2 follows 1, asking for 3 is true with an item of level 1 or 2, but not with one of
           // level 3 alone.
           return type.HasPreviousLevelOf(item.TypeId, service);
         }) != nullptr;
}

bool InventoryItemsWrapper::ExistsHigherLevelOf(InventoryItemTypeId id) const {
  return ExistsHigherLevelOf(*RequiredType(id, _storage.StaticService()));
}

// The mirror of the lower-level check, along the next levels: in the same chain, asking for level
// 1 is true with an item of level 2 or 3.
bool InventoryItemsWrapper::ExistsHigherLevelOf(const InventoryItemType& type) const {
  const IStaticDataService& service = _storage.StaticService();
  return One([&](const InventoryItem& item) {
           return type.HasNextLevelOf(item.TypeId, service);
         }) != nullptr;
}

}  // namespace game
