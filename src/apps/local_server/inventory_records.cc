/*
 * Finds, adds and removes items in numbered slots, and storages in a container. A slot holds only
 * an index and an item id, and the item itself sits in a table under that id, so a lookup goes
 * from index to slot to id to item, and adding or taking changes both sides. Ids come from
 * counters kept in the records.
 */
#include "apps/local_server/inventory_records.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "json/record_define.h"

namespace local_server {

// Sums over the item's crafting orders: reservations of 2 and 3 give 5, and an item without
// crafting data or reservations gives 0.
int32_t Item::ReservedCount() const {
  int32_t reserved = 0;
  if (Crafting && Crafting->Reservations) {
    for (const OrderReservation& reservation : *Crafting->Reservations) {
      reserved += reservation.ReservedCount;
    }
  }
  return reserved;
}

Item* ItemStorage::At(int32_t index) {
  // Casting the const away is allowed because this overload runs on a non-const storage.
  return const_cast<Item*>(static_cast<const ItemStorage&>(*this).At(index));
}

const Item* ItemStorage::At(int32_t index) const {
  for (const ItemSlot& slot : Slots) {
    if (slot.Index != index) continue;
    auto item = Items.find(slot.ItemId);
    return item == Items.end() ? nullptr : &item->second;
  }
  return nullptr;
}

Item& ItemStorage::Add(int32_t index, Item item) {
  if (At(index)) {
    throw base::InvalidOperationException("Slot " + std::to_string(index) + " is occupied");
  }
  // Any id the item came with is replaced: with the counter at 5 it becomes 5 and the counter 6.
  item.Id = NextItemId++;
  const int32_t id = item.Id;
  Slots.push_back(ItemSlot{index, id});
  Items.Add(id, std::move(item));
  return Items[id];
}

std::optional<Item> ItemStorage::Take(int32_t index) {
  auto slot = std::find_if(Slots.begin(), Slots.end(),
                           [index](const ItemSlot& s) { return s.Index == index; });
  if (slot == Slots.end()) return std::nullopt;
  const int32_t id = slot->ItemId;
  // The id was copied out first, because erasing invalidates `slot`.
  Slots.erase(slot);
  auto found = Items.find(id);
  if (found == Items.end()) return std::nullopt;
  // Moved out before Remove destroys the table's entry.
  std::optional<Item> item(std::in_place, std::move(found->second));
  Items.Remove(id);
  return item;
}

ItemStorage* ItemContainer::Find(int32_t storageId) {
  auto found = Storages.find(storageId);
  return found == Storages.end() ? nullptr : &found->second;
}

const ItemStorage* ItemContainer::Find(int32_t storageId) const {
  auto found = Storages.find(storageId);
  return found == Storages.end() ? nullptr : &found->second;
}

ItemStorage& ItemContainer::NewStorage(int32_t typeId) {
  ItemStorage storage;
  storage.Id = NextStorageId++;
  storage.TypeId = typeId;
  // Copied before the move, since `storage` should not be read after it.
  const int32_t id = storage.Id;
  Storages.Add(id, std::move(storage));
  return Storages[id];
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::ItemContainer);
JSON_RECORD_DEFINE(local_server::InventorySection);

JSON_RECORD_DEFINE(local_server::InventoriesSection);
