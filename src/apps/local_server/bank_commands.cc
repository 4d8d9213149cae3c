/*
 * Moves goods from a player's bank into the inventory. A command passes from ApplyBankCommand to
 * MoveBankItemToInventory, which finds the bank entry, follows its good to an item type in the
 * static rows, and then takes either the furniture path or the ordinary one. Both paths end in
 * RemoveFromEntry, which takes exactly what was placed off the bank. Refusals are thrown as
 * RuleFault, and the checks run before the first item is placed, so a refused move leaves bank and
 * inventory as they were.
 */
#include "apps/local_server/bank_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/bank_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {

namespace {

// Code 0 covers missing entries, missing storages, unknown methods and also a furniture storage
// short of slots; 203 is raised only for ordinary goods that fit nowhere.
constexpr int32_t kBankUnknownCode = 0;
constexpr int32_t kBankWrongItemType = 202;
constexpr int32_t kBankNoSpaceInInventory = 203;

// An Id of 0, the default, means that no entry id was given, and the lookup then goes by TypeId.
struct MoveBankItemInput {
  int32_t TypeId = 0;
  int32_t Id = 0;
  JSON_RECORD(MoveBankItemInput, JF(TypeId, "i"), JF(Id, "d"));
};

// The stored entry the input names: by entry id when it has one (only the entry-list form has
// ids), else the first entry of its good.
BankEntry& RequiredBankEntry(BankStorageSection& bank, const MoveBankItemInput& input) {
  // A nonzero id is decisive: when no entry has it, the lookup fails rather than falling back to
  // TypeId.
  if (input.Id != 0) {
    if (bank.NewBankItems) {
      for (BankEntry& entry : *bank.NewBankItems) {
        if (entry.Id == input.Id) return entry;
      }
    }
    throw RuleFault(kBankUnknownCode,
                    "Couldn't find bank item with [ " + std::to_string(input.Id) + " ] id.");
  }
  // The entry list wins whenever it is present: a good missing from it is not looked for in the
  // Items map.
  if (bank.NewBankItems) {
    for (BankEntry& entry : *bank.NewBankItems) {
      if (entry.TypeId == input.TypeId) return entry;
    }
  } else if (bank.Items) {
    auto found = bank.Items->find(input.TypeId);
    if (found != bank.Items->end()) return found->second;
  }
  throw RuleFault(kBankUnknownCode,
                  "Bank item '" + std::to_string(input.TypeId) + "' was not found.");
}

// Takes `count` off the entry; an emptied entry leaves the storage.
void RemoveFromEntry(BankStorageSection& bank, const BankEntry& entry, int32_t count) {
  // Both keys are copied first because the entry may be a reference into the very storage that is
  // erased from below.
  const int32_t id = entry.Id;
  const int32_t typeId = entry.TypeId;
  if (bank.NewBankItems) {
    auto found = std::find_if(bank.NewBankItems->begin(), bank.NewBankItems->end(),
                              [&](const BankEntry& e) { return e.Id == id && e.TypeId == typeId; });
    if (found == bank.NewBankItems->end()) return;
    found->Count -= count;
    if (found->Count <= 0) bank.NewBankItems->erase(found);
    return;
  }
  if (!bank.Items) return;
  auto found = bank.Items->find(typeId);
  if (found == bank.Items->end()) return;
  found->second.Count -= count;
  if (found->second.Count <= 0) bank.Items->Remove(typeId);
}

// Turns a missing static row into a fault, so callers can use the result without a null check.
const StorageTypeRow& BankStorageTypeOf(const ItemStorage& storage) {
  const StorageTypeRow* row = Rows().Inventory.Storage(storage.TypeId);
  if (!row) {
    throw RuleFault(kBankUnknownCode,
                    "Storage type '" + std::to_string(storage.TypeId) + "' was not found.");
  }
  return *row;
}

// What makes an item furniture is the scene object it is represented by; an item without one, or
// whose object has no row, counts as ordinary.
bool IsFurnitureItem(const ItemTypeRow& type) {
  if (!type.SceneRepresentationId) return false;
  const ObjectTypeRow* object = Rows().Object(*type.SceneRepresentationId);
  return object && object->Furniture;
}

// Whether the storages can take at least one item of `type` in their regular slots.
bool CanPutAnyOf(const std::vector<ItemStorage*>& storages, const ItemTypeRow& type) {
  for (ItemStorage* storage : storages) {
    const StorageTypeRow& storageType = BankStorageTypeOf(*storage);
    if (FreeIndex(*storage, storageType, slot_types::kRegular)) return true;
    const int32_t limit = type.MaxStackSizeIn(&storageType);
    for (int32_t index : storageType.SlotsOf(slot_types::kRegular)) {
      const Item* item = storage->At(index);
      // Reserved units take up room too: with a limit of 20, a stack of 15 with 3 reserved still
      // accepts 2, and one with 5 reserved accepts none.
      if (item && item->TypeId == type.Id && item->Stack &&
          item->Count() + item->ReservedCount() < limit) {
        return true;
      }
    }
  }
  return false;
}

// One stack of an ordinary good: into the first free regular slot of the pockets, else of the
// backpack (keeping the entry's share of durability), else onto stacks with room.
void ApplyOrdinaryGood(PlayerState& state, const BankEntry& entry, const ItemTypeRow& type) {
  const int32_t maxStack = type.Storable ? type.Storable->MaxStackSize : 1;
  // At most one full stack moves per command: an entry of 30 with a stack size of 20 gives 20 and
  // keeps 10 in the bank.
  const int32_t count = std::min(entry.Count, maxStack);
  const std::vector<ItemStorage*> carried = PocketsWithBackpack(state);
  int32_t moved = 0;
  for (ItemStorage* storage : carried) {
    const std::optional<int32_t> free =
        FreeIndex(*storage, BankStorageTypeOf(*storage), slot_types::kRegular);
    if (!free) continue;
    Item item = type.New(count);
    if (entry.DurabilityCoefficient && item.Equipment && item.Equipment->Durability) {
      // The coefficient scales the new item's durability, rounded to the nearest whole number: 75
      // at 0.5 becomes 38.
      item.Equipment->Durability = static_cast<int32_t>(
          std::round(*item.Equipment->Durability * *entry.DurabilityCoefficient));
    }
    storage->Add(*free, std::move(item));
    moved = count;
    break;
  }
  // Reached only when no carried storage has a free regular slot. The stacks may take less than
  // `count`: with room for 3 and 5, a move of 20 places 8, and the other 12 stay in the entry.
  if (moved == 0) {
    for (ItemStorage* storage : carried) {
      const StorageTypeRow& storageType = BankStorageTypeOf(*storage);
      const int32_t limit = type.MaxStackSizeIn(&storageType);
      for (int32_t index : storageType.SlotsOf(slot_types::kRegular)) {
        Item* item = storage->At(index);
        if (moved == count || !item || item->TypeId != type.Id || !item->Stack) continue;
        // The clamp to 0 keeps a stack already above its limit from giving a negative amount,
        // which would take units out of it.
        const int32_t taken =
            std::min(count - moved, std::max(0, limit - item->Count() - item->ReservedCount()));
        item->Stack->Count += taken;
        moved += taken;
      }
    }
  }
  RemoveFromEntry(state.Bank, entry, moved);
}

// All of a furniture entry, one item a slot, into the home sector's furniture storage.
void ApplyFurnitureGood(PlayerState& state, const BankEntry& entry, const ItemTypeRow& type) {
  ItemStorage* furniture = nullptr;
  for (auto& [id, storage] : state.Scenes.Sector.Inventory.Storages) {
    if (storage.TypeId == storage_types::kFurniture) {
      furniture = &storage;
      break;
    }
  }
  if (!furniture) {
    throw RuleFault(kBankUnknownCode, "Storage of type 'Furniture' was not found.");
  }
  const StorageTypeRow& storageType = BankStorageTypeOf(*furniture);
  // The free slots are counted first, so that a storage short of them takes nothing.
  std::vector<int32_t> free;
  for (int32_t index : storageType.SlotsOf(slot_types::kFurniture)) {
    if (!furniture->At(index)) free.push_back(index);
  }
  if (static_cast<int32_t>(free.size()) < entry.Count) {
    throw RuleFault(kBankUnknownCode, "Free slot of type 'Furniture' was not found.");
  }
  // From here on the move is all or nothing: `free` holds at least entry.Count indexes, so each
  // item gets its own slot.
  for (int32_t added = 0; added < entry.Count; ++added) {
    furniture->Add(free[static_cast<size_t>(added)], type.New(1));
  }
  RemoveFromEntry(state.Bank, entry, entry.Count);
}

CommandAnswer MoveBankItemToInventory(PlayerState& state, const RawJson& raw) {
  const MoveBankItemInput input = ReadRuleInput<MoveBankItemInput>(raw);
  // A copy, not a reference: RemoveFromEntry may erase the stored entry while this one is still in
  // use.
  const BankEntry entry = RequiredBankEntry(state.Bank, input);
  const BankGoodRow* good = Rows().Bank.Good(entry.TypeId);
  const ItemTypeRow* type = good && good->InventoryData
                                ? Rows().Inventory.Item(good->InventoryData->ItemTypeId)
                                : nullptr;
  // A good without a row, one without inventory data and one whose item type is unknown all get
  // the same refusal.
  if (!type) {
    throw RuleFault(kBankWrongItemType,
                    "[ " + std::to_string(entry.TypeId) + " ] is not an inventory item.");
  }
  if (IsFurnitureItem(*type)) {
    ApplyFurnitureGood(state, entry, *type);
  } else {
    if (!CanPutAnyOf(PocketsWithBackpack(state), *type)) {
      throw RuleFault(kBankNoSpaceInInventory, "Cannot apply item: no space in inventory.");
    }
    ApplyOrdinaryGood(state, entry, *type);
  }
  return {};
}

}  // namespace

// Names accepted here must also be dispatched in ApplyBankCommand, which otherwise answers them
// with the unknown method fault.
bool IsBankCommand(std::string_view serverMethod) {
  return serverMethod == "MoveBankItemToInventory";
}

CommandAnswer ApplyBankCommand(PlayerState& state, std::string_view serverMethod,
                               const RawJson& input) {
  if (serverMethod == "MoveBankItemToInventory") return MoveBankItemToInventory(state, input);
  throw RuleFault(kBankUnknownCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
