/*
 * Answers questions about slots, stacks and item types from the static tables, and counts or
 * removes units in live storages. Layout methods turn a storage type's ranges into slot indexes;
 * UnitsIn, WithdrawUnits and FreeIndex walk those indexes and look each one up in the storage's
 * sparse slot list. A storage whose type has no row offers no slots to UnitsIn and WithdrawUnits,
 * so it is passed over without a fault.
 */
#include "apps/local_server/inventory_rules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"

namespace local_server {

namespace {

constexpr int32_t kInventoryInvalidSlot = 110;

// Linear search by Id, so the first of two rows with one id wins. The pointer refers into `rows`
// and holds only while that vector is unchanged.
template <class Row>
const Row* InventoryRowById(const std::vector<Row>& rows, int32_t id) {
  for (const Row& row : rows) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

}  // namespace

int32_t StorageTypeRow::SlotTypeAt(int32_t index) const {
  for (const SlotRangeRow& range : Slots) {
    if (range.Contains(index)) return range.Type;
  }
  throw RuleFault(kInventoryInvalidSlot,
                  "Range with index '" + std::to_string(index) + "' was not found.");
}

std::vector<int32_t> StorageTypeRow::SlotsOf(int32_t slotType) const {
  std::vector<int32_t> indexes;
  for (const SlotRangeRow& range : Slots) {
    if (range.Type != slotType) continue;
    for (int32_t index = range.Start; index < range.End; ++index) indexes.push_back(index);
  }
  return indexes;
}

// A range whose End is not above its Start counts as 0, which matches SlotsOf giving no index for
// it. Ranges 0 to 10 and 100 to 103 give 10 + 3 = 13.
int32_t StorageTypeRow::Size() const {
  int32_t size = 0;
  for (const SlotRangeRow& range : Slots) size += std::max(0, range.End - range.Start);
  return size;
}

int32_t StorableRow::MaxStackSizeIn(const StorageTypeRow* storageType) const {
  // A limit of 1 or less stays as it is, so a storage's increase never makes a single item stack.
  // With an increase of 5, a limit of 20 becomes 25.
  if (MaxStackSize <= 1) return MaxStackSize;
  if (storageType && storageType->StackSizeIncrease) {
    return MaxStackSize + *storageType->StackSizeIncrease;
  }
  return MaxStackSize;
}

bool EquipmentRow::IsAppropriateFor(int32_t slotType) const {
  return Slots && std::find(Slots->begin(), Slots->end(), slotType) != Slots->end();
}

int32_t ItemTypeRow::MaxStackSizeIn(const StorageTypeRow* storageType) const {
  return Storable ? Storable->MaxStackSizeIn(storageType) : 1;
}

// The Id stays 0 until a storage assigns one. Any type with a Storable row gets a stack part, even
// when its limit is 1, while Durability stays empty if the type states no maximum.
Item ItemTypeRow::New(int32_t count) const {
  Item item;
  item.TypeId = Id;
  if (Storable) item.Stack = StackPart{count};
  if (Equipment) {
    item.Equipment = WearPart{};
    item.Equipment->Durability = Equipment->MaxDurability;
  }
  if (Toolbox) item.Toolbox = ToolboxPart{Toolbox->Power};
  return item;
}

const ItemTypeRow* InventorySectionRows::Item(int32_t typeId) const {
  return InventoryRowById(Items, typeId);
}

const StorageTypeRow* InventorySectionRows::Storage(int32_t typeId) const {
  return InventoryRowById(Storages, typeId);
}

int32_t UnitsIn(const std::vector<ItemStorage*>& storages, int32_t slotType, int32_t typeId) {
  // Summed in 64 bits and capped at INT32_MAX, so large stacks cannot wrap the total.
  int64_t units = 0;
  for (const ItemStorage* storage : storages) {
    const StorageTypeRow* type = Rows().Inventory.Storage(storage->TypeId);
    for (int32_t index : type ? type->SlotsOf(slotType) : std::vector<int32_t>{}) {
      const Item* item = storage->At(index);
      if (item && item->TypeId == typeId) units += item->Count();
    }
  }
  return static_cast<int32_t>(std::min<int64_t>(units, INT32_MAX));
}

int32_t WithdrawUnits(const std::vector<ItemStorage*>& storages, int32_t slotType, int32_t typeId,
                      int32_t count) {
  int32_t remains = count;
  for (ItemStorage* storage : storages) {
    if (remains < 1) break;
    const StorageTypeRow* type = Rows().Inventory.Storage(storage->TypeId);
    // The matching slots are listed before anything is taken, because Take changes the slot list
    // that At searches.
    std::vector<std::pair<int32_t, int32_t>> stacks;  // (count, index)
    for (int32_t index : type ? type->SlotsOf(slotType) : std::vector<int32_t>{}) {
      const Item* item = storage->At(index);
      if (item && item->TypeId == typeId) stacks.emplace_back(item->Count(), index);
    }
    std::stable_sort(stacks.begin(), stacks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Taking 6 from stacks of 5, 2 and 9 empties the 2, then takes 4 from the 5 and leaves 1; the
    // 9 is untouched.
    for (const auto& [held, index] : stacks) {
      if (remains < 1) break;
      Item* item = storage->At(index);
      const int32_t taken = std::min(remains, item->Count());
      // A stack that crafting orders still produce into keeps its slot at count 0, so the units to
      // come have a place.
      if (item->Count() - taken <= 0 && item->ReservedCount() == 0) {
        storage->Take(index);
      } else if (item->Stack) {
        item->Stack->Count -= taken;
      }
      remains -= taken;
    }
  }
  return count - remains;
}

std::optional<int32_t> FreeIndex(const ItemStorage& storage, const StorageTypeRow& type,
                                 int32_t slotType) {
  for (int32_t index : type.SlotsOf(slotType)) {
    // Slots lists occupied slots only, so an index missing from it is free.
    const bool taken = std::any_of(storage.Slots.begin(), storage.Slots.end(),
                                   [index](const ItemSlot& slot) { return slot.Index == index; });
    if (!taken) return index;
  }
  return std::nullopt;
}

}  // namespace local_server
