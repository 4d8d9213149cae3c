#pragma once

// The item holders of the player's data, as the local server keeps them: a container holds
// storages by id, a storage holds items by id and the sparse list of its occupied slots. The
// player's own container, every scene's and the transports' have this form.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

struct OrderReservation {
  int32_t OrderId = 0;
  int32_t ReservedCount = 0;
  JSON_RECORD(OrderReservation, JF(OrderId, "o"), JF(ReservedCount, "x"));
};

struct CraftingPart {
  std::optional<std::vector<OrderReservation>> Reservations;
  JSON_RECORD(CraftingPart, JF(Reservations, "r"));
};

struct StackPart {
  int32_t Count = 0;
  JSON_RECORD(StackPart, JF(Count, "c"));
};

struct BackpackLink {
  int32_t StorageId = 0;
  JSON_RECORD(BackpackLink, JF(StorageId, "s"));
};

struct WearPart {
  std::optional<int32_t> Durability;
  std::optional<BackpackLink> Backpack;
  JSON_RECORD(WearPart, JF(Durability, "s"), JF(Backpack, "b"));
};

struct ToolboxPart {
  int32_t Power = 0;
  JSON_RECORD(ToolboxPart, JF(Power, "p"));
};

struct SpawnerItemPart {
  int32_t ChargesLeft = 0;
  JSON_RECORD(SpawnerItemPart, JF(ChargesLeft, "s"));
};

// A good a PvP chest carries: what was stolen, with its durability as a fraction when it wears.
struct StolenGood {
  int32_t TypeId = 0;
  int32_t Count = 0;
  std::optional<double> DurabilityCoef;
  JSON_RECORD(StolenGood, JF(TypeId, "t"), JF(Count, "c"), JF(DurabilityCoef, "d"));
};

// A PvP chest's loot: whose it was, the goods and when the chest expires.
struct PvpChestPart {
  int64_t StolenFromUserId = 0;
  std::vector<StolenGood> Items;
  int64_t WillExpireAt = 0;
  JSON_RECORD(PvpChestPart, JF(StolenFromUserId, "u"), JF(Items, "i"), JF(WillExpireAt, "w"));
};

struct Item {
  int32_t Id = 0;
  int32_t TypeId = 0;
  std::optional<CraftingPart> Crafting;
  std::optional<StackPart> Stack;
  std::optional<WearPart> Equipment;
  std::optional<ToolboxPart> Toolbox;
  std::optional<SpawnerItemPart> Spawner;
  std::optional<PvpChestPart> PvpChest;
  bool IsFreshlyCrafted = false;

  // Units in the slot: a stack's count, 1 for an item that does not stack.
  int32_t Count() const { return Stack ? Stack->Count : 1; }
  // Units that crafting orders still produce into this stack.
  int32_t ReservedCount() const;
  bool IsBeingCrafted() const {
    return Crafting && Crafting->Reservations && !Crafting->Reservations->empty();
  }
  JSON_RECORD(Item, JF(Id, "i"), JF(TypeId, "t"), JF(Crafting, "r"), JF(Stack, "s"),
              JF(Equipment, "e"), JF(Toolbox, "x"), JF(Spawner, "w"), JF(PvpChest, "v"),
              JF(IsFreshlyCrafted, "f"));
};

struct ItemSlot {
  int32_t Index = 0;
  int32_t ItemId = 0;
  JSON_RECORD(ItemSlot, JF(Index, "i"), JF(ItemId, "m"));
};

struct ItemStorage {
  int32_t Id = 0;
  int32_t TypeId = 0;
  int32_t NextItemId = 1;
  std::vector<ItemSlot> Slots;  // occupied slots only, in the order they were filled
  base::Dictionary<int32_t, Item> Items;

  // The item in slot `index`; none when the slot is empty.
  Item* At(int32_t index);
  const Item* At(int32_t index) const;
  // Puts `item` into the empty slot `index` under the storage's next item id.
  Item& Add(int32_t index, Item item);
  // Takes the item out of slot `index` with its slot; none when the slot is empty.
  std::optional<Item> Take(int32_t index);
  JSON_RECORD(ItemStorage, JF(Id, "i"), JF(TypeId, "y"), JF(NextItemId, "x"), JF(Slots, "t"),
              JF(Items, "s"));
};

struct ItemContainer {
  int32_t Id = 0;
  int32_t NextStorageId = 1;
  base::Dictionary<int32_t, ItemStorage> Storages;

  ItemStorage* Find(int32_t storageId);
  const ItemStorage* Find(int32_t storageId) const;
  // A new empty storage of `typeId` under the container's next storage id.
  ItemStorage& NewStorage(int32_t typeId);
  JSON_RECORD_DECL(ItemContainer, JF(Id, "i"), JF(NextStorageId, "n"), JF(Storages, "g"));
};

// The player's own container ("in").
struct InventorySection {
  ItemContainer Inventory;
  JSON_RECORD_DECL(InventorySection, JF(Inventory, "p"));
};

// The allotment of container ids ("ii"): only grows.
struct InventoriesSection {
  int32_t NextInventoryId = 1;
  JSON_RECORD_DECL(InventoriesSection, JF(NextInventoryId, "i"));
};

}  // namespace local_server
