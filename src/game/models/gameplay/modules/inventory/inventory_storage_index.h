#pragma once

// The look-ups of one storage record over its slot list and items: the slot of an index, the
// slot of an item id, and the slots holding items of a type, by the slots' positions in the
// list. Not part of the record: it is made from the lists when first asked for, kept up to date
// by the edits that report themselves (a slot appended, a slot erased) and made anew after any
// other change, which the code that changes the lists reports with Reset (the storage wrapper's
// edits and their undo states, the merges). A change that is not reported and alters the lists'
// lengths or moves the slot list is still seen; changes of a slot's index or item id in place,
// or of an item's type in place, must be reported.
//
// Threads: the model's thread, under the model's guard, as the record it indexes (the look-ups
// fill it in).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"

namespace game {

struct InventoryItem;
struct InventoryStorage;

class InventoryStorageIndex final {
 public:
  InventoryStorageIndex() noexcept;
  ~InventoryStorageIndex();
  // A copy, or the target of an assignment, starts without an index: the index belongs to the
  // record it was made from.
  InventoryStorageIndex(const InventoryStorageIndex& /*other*/) noexcept;
  InventoryStorageIndex& operator=(const InventoryStorageIndex& /*other*/) noexcept;

  // The lists changed: the next look-up makes the index anew.
  void Reset() noexcept;
  // The storage's last slot was just appended, resp. the slot at `position` was just erased
  // (nothing else changed since the last report): the index follows the change.
  void OnSlotAppended(const InventoryStorage& storage) noexcept;
  void OnSlotErased(const InventoryStorage& storage, size_t position) noexcept;

  // The position in the storage's Slots of the first slot listed with the index; -1 for none.
  int32_t PositionOf(const InventoryStorage& storage, int32_t index) const;
  // The position of the first slot listed with the item id; -1 for none.
  int32_t PositionOfItem(const InventoryStorage& storage, int32_t itemId) const;
  // The item of the first slot listed with the index of the slot at `position`; null when its id
  // names no item.
  const InventoryItem* ItemAt(const InventoryStorage& storage, size_t position) const;
  // The index a null entry of the slot list is listed with: no look-up finds it.
  static constexpr int32_t kNoSlot = std::numeric_limits<int32_t>::min();
  // Per position, in list order, for a walk of the slots without reading them: the slot's index
  // (kNoSlot for a null entry), its item id (0 for a null entry) and ItemAt; and whether an
  // index is listed by two slots. Valid until the lists or the index change.
  struct Listing {
    std::span<const int32_t> indexes;
    std::span<const int32_t> itemIds;
    std::span<const InventoryItem* const> items;
    bool repeated = false;
  };
  Listing List(const InventoryStorage& storage) const;
  // The positions, in list order, of the slots whose index's first slot holds an item of the
  // type (an index listed twice appears twice).
  const std::vector<int32_t>& PositionsOf(const InventoryStorage& storage,
                                          InventoryItemTypeId type) const;
  // The lowest and the highest index the slots list; false, and both unchanged, for no slot.
  bool Bounds(const InventoryStorage& storage, int32_t& lowest, int32_t& highest) const;

 private:
  struct Tables;

  // The tables, made or made anew for the storage's current lists.
  Tables& Current(const InventoryStorage& storage) const;

  // Kept once made: a reset only marks them stale, so making them anew allocates little.
  mutable std::unique_ptr<Tables> _tables;
};

}  // namespace game
