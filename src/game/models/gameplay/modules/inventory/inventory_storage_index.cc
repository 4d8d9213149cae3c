#include "game/models/gameplay/modules/inventory/inventory_storage_index.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"

namespace game {
namespace {

// A table by offset from the lowest index while the indexes are this dense; sorted pairs beyond.
bool IsDenseSpan(int64_t span, size_t slots) {
  return span <= 4 * static_cast<int64_t>(slots) + 64;
}

}  // namespace

struct InventoryStorageIndex::Tables {
  bool built = false;
  // The shape of the lists the tables were made for.
  const void* slotsData = nullptr;
  size_t slotCount = 0;
  size_t itemCount = 0;
  // An index, resp. an item id, is listed by two slots: an erase makes the tables anew, and an
  // item's slot is found by a walk of the ids.
  bool repeated = false;
  bool repeatedIds = false;

  // Per index from `first`, 1 + the position of its first slot, 0 for none; unless `dense`, the
  // (index, position) pairs sorted by index instead.
  bool dense = true;
  int32_t first = 0;
  std::vector<int32_t> byIndex;
  std::vector<std::pair<int32_t, int32_t>> sparse;
  // Per position: the slot's index and item id, and the item of its index's first slot.
  std::vector<int32_t> indexes;
  std::vector<int32_t> itemIds;
  std::vector<const InventoryItem*> items;
  // The index of each item id's first slot: an erase moves no entry.
  std::unordered_map<int32_t, int32_t> byItem;
  // Per item type, the indexes of the slots whose item is of it, in list order, and their
  // positions, made from the indexes when first asked for after an erase: an erase takes one
  // entry out of one list instead of moving every list's positions.
  struct OfType {
    InventoryItemTypeId type{};
    std::vector<int32_t> indexes;
    std::vector<int32_t> positions;
    // The erases the positions follow; behind `erases`, they are made anew.
    uint64_t erasesSeen = 0;
  };
  std::vector<OfType> byType;
  uint64_t erases = 0;

  void Clear() {
    built = false;
    repeated = false;
    repeatedIds = false;
    dense = true;
    first = 0;
    byIndex.clear();
    sparse.clear();
    indexes.clear();
    itemIds.clear();
    items.clear();
    byItem.clear();
    for (OfType& ofType : byType) {
      ofType.indexes.clear();
      ofType.positions.clear();
      ofType.erasesSeen = erases;
    }
  }

  void Shape(const InventoryStorage& storage) {
    slotsData = storage.Slots.data();
    slotCount = storage.Slots.size();
    itemCount = storage.Items.size();
  }

  bool Fits(const InventoryStorage& storage) const {
    return built && slotsData == storage.Slots.data() && slotCount == storage.Slots.size() &&
           itemCount == storage.Items.size();
  }

  int32_t Find(int32_t index) const {
    if (index == kNoSlot) return -1;
    if (dense) {
      const int64_t offset = static_cast<int64_t>(index) - first;
      if (offset < 0 || offset >= static_cast<int64_t>(byIndex.size())) return -1;
      return byIndex[static_cast<size_t>(offset)] - 1;
    }
    const auto found = std::lower_bound(sparse.begin(), sparse.end(), index,
                                        [](const std::pair<int32_t, int32_t>& entry,
                                           int32_t wanted) { return entry.first < wanted; });
    return found == sparse.end() || found->first != index ? -1 : found->second;
  }

  // Makes `position` the first slot of `index`, which has none; false when a dense table would
  // grow too sparse (the caller makes the tables anew).
  bool Place(int32_t index, int32_t position) {
    if (!dense) {
      const auto at = std::lower_bound(sparse.begin(), sparse.end(), index,
                                       [](const std::pair<int32_t, int32_t>& entry,
                                          int32_t wanted) { return entry.first < wanted; });
      sparse.insert(at, {index, position});
      return true;
    }
    if (byIndex.empty()) {
      first = index;
      byIndex.assign(1, position + 1);
      return true;
    }
    const int64_t last = static_cast<int64_t>(first) + static_cast<int64_t>(byIndex.size()) - 1;
    const int64_t low = std::min<int64_t>(first, index);
    const int64_t high = std::max<int64_t>(last, index);
    if (low != first || high != last) {
      if (!IsDenseSpan(high - low + 1, indexes.size())) return false;
      if (low < first) byIndex.insert(byIndex.begin(), static_cast<size_t>(first - low), 0);
      byIndex.resize(static_cast<size_t>(high - low + 1), 0);
      first = static_cast<int32_t>(low);
    }
    byIndex[static_cast<size_t>(static_cast<int64_t>(index) - first)] = position + 1;
    return true;
  }

  OfType& TypeList(InventoryItemTypeId type) {
    for (OfType& ofType : byType) {
      if (ofType.type == type) return ofType;
    }
    OfType& added = byType.emplace_back();
    added.type = type;
    added.erasesSeen = erases;
    return added;
  }

  // The slot at `position`, listed with `index`, holds an item of the list's type.
  void AddToType(OfType& ofType, int32_t index, int32_t position) {
    ofType.indexes.push_back(index);
    if (ofType.erasesSeen == erases) ofType.positions.push_back(position);
  }

  // The positions of the list's slots. After an erase no index is listed twice (an erase with
  // repeated indexes makes the tables anew), so each index's position is its slot's.
  const std::vector<int32_t>& PositionsOf(OfType& ofType) {
    if (ofType.erasesSeen != erases) {
      ofType.positions.clear();
      for (const int32_t index : ofType.indexes) ofType.positions.push_back(Find(index));
      ofType.erasesSeen = erases;
    }
    return ofType.positions;
  }

  // Adds the slot at the end of the tables; false when they must be made anew.
  bool Append(const InventoryStorage& storage, size_t at) {
    const auto position = static_cast<int32_t>(at);
    const std::shared_ptr<InventorySlot>& slot = storage.Slots[at];
    if (!slot) {
      indexes.push_back(kNoSlot);
      itemIds.push_back(0);
      items.push_back(nullptr);
      return true;
    }
    indexes.push_back(slot->Index);
    itemIds.push_back(slot->ItemId);
    const InventoryItem* item = nullptr;
    if (const int32_t kept = Find(slot->Index); kept >= 0) {
      // An index listed twice: the types' positions are no longer their indexes' slots, so they
      // are made now and kept from here on (an erase then makes the tables anew).
      for (OfType& ofType : byType) (void)PositionsOf(ofType);
      repeated = true;
      item = items[static_cast<size_t>(kept)];
    } else {
      if (!Place(slot->Index, position)) return false;
      const auto found = storage.Items.find(slot->ItemId);
      if (found != storage.Items.end()) item = found->second.get();
    }
    items.push_back(item);
    if (!byItem.emplace(slot->ItemId, slot->Index).second) repeatedIds = true;
    if (item) AddToType(TypeList(item->TypeId), slot->Index, position);
    return true;
  }

  void Build(const InventoryStorage& storage) {
    Clear();
    const size_t count = storage.Slots.size();
    int64_t low = std::numeric_limits<int64_t>::max();
    int64_t high = std::numeric_limits<int64_t>::min();
    size_t occupied = 0;
    for (const auto& slot : storage.Slots) {
      if (!slot) continue;
      low = std::min<int64_t>(low, slot->Index);
      high = std::max<int64_t>(high, slot->Index);
      ++occupied;
    }
    dense = occupied == 0 || IsDenseSpan(high - low + 1, occupied);
    if (dense && occupied > 0) {
      first = static_cast<int32_t>(low);
      byIndex.assign(static_cast<size_t>(high - low + 1), 0);
    }
    indexes.reserve(count);
    itemIds.reserve(count);
    items.reserve(count);
    for (size_t at = 0; at < count; ++at) {
      if (dense) {
        (void)Append(storage, at);  // the table spans every index: nothing grows
        continue;
      }
      // Sorted at the end; the first position of an index is kept there.
      const std::shared_ptr<InventorySlot>& slot = storage.Slots[at];
      indexes.push_back(slot ? slot->Index : kNoSlot);
      itemIds.push_back(slot ? slot->ItemId : 0);
      items.push_back(nullptr);
      if (slot) sparse.emplace_back(slot->Index, static_cast<int32_t>(at));
    }
    if (!dense) {
      std::stable_sort(sparse.begin(), sparse.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      const auto end = std::unique(sparse.begin(), sparse.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; });
      repeated = end != sparse.end();
      sparse.erase(end, sparse.end());
      for (size_t at = 0; at < count; ++at) {
        const int32_t kept = Find(indexes[at]);
        if (kept < 0) continue;
        const auto position = static_cast<int32_t>(at);
        if (kept == position) {
          const auto found = storage.Items.find(itemIds[at]);
          if (found != storage.Items.end()) items[at] = found->second.get();
        } else {
          items[at] = items[static_cast<size_t>(kept)];
        }
        if (!byItem.emplace(itemIds[at], indexes[at]).second) repeatedIds = true;
        if (items[at]) AddToType(TypeList(items[at]->TypeId), indexes[at], position);
      }
    }
    built = true;
    Shape(storage);
  }

  // Takes the entry at `at` out; false when the tables must be made anew.
  bool Erase(size_t at) {
    if (repeated || repeatedIds || at >= indexes.size()) return false;
    const auto position = static_cast<int32_t>(at);
    if (const int32_t index = indexes[at]; index != kNoSlot) {
      if (dense) {
        byIndex[static_cast<size_t>(static_cast<int64_t>(index) - first)] = 0;
      } else {
        const auto held = std::find_if(sparse.begin(), sparse.end(),
                                       [&](const auto& entry) { return entry.second == position; });
        if (held == sparse.end()) return false;
        sparse.erase(held);
      }
      byItem.erase(itemIds[at]);
      if (const InventoryItem* item = items[at]) {
        std::vector<int32_t>& ofType = TypeList(item->TypeId).indexes;
        const auto held = std::find(ofType.begin(), ofType.end(), index);
        if (held == ofType.end()) return false;
        ofType.erase(held);
      }
    }
    // The positions after it move up; the types' positions follow when next asked for.
    if (dense) {
      // Without a branch: the entries lie in index order, not in list order. Eight a step, a
      // fixed count the compiler turns into vector operations.
      const int32_t erased = position + 1;
      int32_t* const entries = byIndex.data();
      const size_t size = byIndex.size();
      size_t next = 0;
      for (; next + 8 <= size; next += 8) {
        for (size_t lane = 0; lane < 8; ++lane) {
          entries[next + lane] -= static_cast<int32_t>(entries[next + lane] > erased);
        }
      }
      for (; next < size; ++next) entries[next] -= static_cast<int32_t>(entries[next] > erased);
    } else {
      for (auto& entry : sparse) entry.second -= static_cast<int32_t>(entry.second > position);
    }
    ++erases;
    indexes.erase(indexes.begin() + static_cast<std::ptrdiff_t>(at));
    itemIds.erase(itemIds.begin() + static_cast<std::ptrdiff_t>(at));
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
  }
};

InventoryStorageIndex::InventoryStorageIndex() noexcept = default;

InventoryStorageIndex::~InventoryStorageIndex() = default;

InventoryStorageIndex::InventoryStorageIndex(const InventoryStorageIndex& /*other*/) noexcept {}

InventoryStorageIndex& InventoryStorageIndex::operator=(
    const InventoryStorageIndex& /*other*/) noexcept {
  Reset();
  return *this;
}

void InventoryStorageIndex::Reset() noexcept {
  if (_tables) _tables->built = false;
}

void InventoryStorageIndex::OnSlotAppended(const InventoryStorage& storage) noexcept {
  Tables* tables = _tables.get();
  if (!tables || !tables->built) return;
  try {
    if (storage.Slots.empty() || tables->slotCount + 1 != storage.Slots.size() ||
        !tables->Append(storage, storage.Slots.size() - 1)) {
      tables->built = false;
      return;
    }
    tables->Shape(storage);
  } catch (const std::bad_alloc&) {
    tables->built = false;
  }
}

void InventoryStorageIndex::OnSlotErased(const InventoryStorage& storage,
                                         size_t position) noexcept {
  Tables* tables = _tables.get();
  if (!tables || !tables->built) return;
  try {
    if (tables->slotCount != storage.Slots.size() + 1 || !tables->Erase(position)) {
      tables->built = false;
      return;
    }
    tables->Shape(storage);
  } catch (const std::bad_alloc&) {
    tables->built = false;
  }
}

InventoryStorageIndex::Tables& InventoryStorageIndex::Current(
    const InventoryStorage& storage) const {
  if (!_tables) _tables = std::make_unique<Tables>();
  if (!_tables->Fits(storage)) _tables->Build(storage);
  return *_tables;
}

int32_t InventoryStorageIndex::PositionOf(const InventoryStorage& storage, int32_t index) const {
  return Current(storage).Find(index);
}

int32_t InventoryStorageIndex::PositionOfItem(const InventoryStorage& storage,
                                              int32_t itemId) const {
  const Tables& tables = Current(storage);
  if (tables.repeated || tables.repeatedIds) {
    for (size_t position = 0; position < tables.itemIds.size(); ++position) {
      if (tables.itemIds[position] == itemId && tables.indexes[position] != kNoSlot) {
        return static_cast<int32_t>(position);
      }
    }
    return -1;
  }
  // Each index and each id is listed once: the id's index finds its slot.
  const auto found = tables.byItem.find(itemId);
  return found == tables.byItem.end() ? -1 : tables.Find(found->second);
}

const InventoryItem* InventoryStorageIndex::ItemAt(const InventoryStorage& storage,
                                                   size_t position) const {
  const Tables& tables = Current(storage);
  return position < tables.items.size() ? tables.items[position] : nullptr;
}

InventoryStorageIndex::Listing InventoryStorageIndex::List(const InventoryStorage& storage) const {
  const Tables& tables = Current(storage);
  return Listing{tables.indexes, tables.itemIds, tables.items, tables.repeated};
}

const std::vector<int32_t>& InventoryStorageIndex::PositionsOf(const InventoryStorage& storage,
                                                               InventoryItemTypeId type) const {
  static const std::vector<int32_t> kNoPositions;
  Tables& tables = Current(storage);
  for (Tables::OfType& ofType : tables.byType) {
    if (ofType.type == type) return tables.PositionsOf(ofType);
  }
  return kNoPositions;
}

bool InventoryStorageIndex::Bounds(const InventoryStorage& storage, int32_t& lowest,
                                   int32_t& highest) const {
  const Tables& tables = Current(storage);
  if (!tables.dense) {
    if (tables.sparse.empty()) return false;
    lowest = tables.sparse.front().first;
    highest = tables.sparse.back().first;
    return true;
  }
  // The table does not shrink when its edge slots leave.
  const auto low = std::find_if(tables.byIndex.begin(), tables.byIndex.end(),
                                [](int32_t entry) { return entry != 0; });
  if (low == tables.byIndex.end()) return false;
  const auto high = std::find_if(tables.byIndex.rbegin(), tables.byIndex.rend(),
                                 [](int32_t entry) { return entry != 0; });
  lowest = tables.first + static_cast<int32_t>(low - tables.byIndex.begin());
  highest = tables.first + static_cast<int32_t>(tables.byIndex.rend() - high) - 1;
  return true;
}

}  // namespace game
