#include "apps/local_server/inventory_rules.h"

#include <algorithm>
#include <string>

#include "apps/local_server/scene_rules.h"

namespace local_server {

namespace {

constexpr int32_t kInventoryInvalidSlot = 110;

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

int32_t StorageTypeRow::Size() const {
  int32_t size = 0;
  for (const SlotRangeRow& range : Slots) size += std::max(0, range.End - range.Start);
  return size;
}

int32_t StorableRow::MaxStackSizeIn(const StorageTypeRow* storageType) const {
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

std::optional<int32_t> FreeIndex(const ItemStorage& storage, const StorageTypeRow& type,
                                 int32_t slotType) {
  for (int32_t index : type.SlotsOf(slotType)) {
    const bool taken = std::any_of(storage.Slots.begin(), storage.Slots.end(),
                                   [index](const ItemSlot& slot) { return slot.Index == index; });
    if (!taken) return index;
  }
  return std::nullopt;
}

}  // namespace local_server
