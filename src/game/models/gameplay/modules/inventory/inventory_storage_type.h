#pragma once

// A static storage type: its slot layout as ranges of slot types, and the extra stack room of
// upgraded chests. Filled by the JSON reader and never changed afterwards.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "json/record.h"

namespace game {

struct InventoryStorageType;

// The slot indexes of some slot types in a storage type, range by range in list order and each
// range from Start up: the order in which free slots are found. Produced lazily each time it is
// enumerated (an infinite storage type spans two billion indexes); it borrows the storage type,
// which must outlive it.
class SlotIndexes {
 public:
  class Iterator {
   public:
    using value_type = int32_t;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;

    Iterator() = default;

    int32_t operator*() const noexcept { return static_cast<int32_t>(_index); }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) noexcept {
      return it._walk == nullptr;
    }

   private:
    friend class SlotIndexes;
    explicit Iterator(const SlotIndexes* walk);
    // Moves to the first index of the next matching range from `_range` on; ends past the last.
    void EnterRange();

    const SlotIndexes* _walk = nullptr;
    size_t _range = 0;
    int64_t _index = 0;  // wide: a range may end at INT32_MAX
  };

  SlotIndexes(const InventoryStorageType& type, std::vector<SlotTypeId> slotTypes)
      : _type(&type), _slotTypes(std::move(slotTypes)) {}

  Iterator begin() const { return Iterator(this); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  bool Matches(SlotTypeId type) const noexcept;

  const InventoryStorageType* _type;
  std::vector<SlotTypeId> _slotTypes;
};

struct InventoryStorageType final {
  StorageTypeId Id{};
  std::vector<SlotRange> Slots;  // in order: the valid indexes and their slot types
  // Extra units per slot for stackable items kept in storages of this type (upgraded chests).
  std::optional<int32_t> StackSizeIncrease;

  // The number of slot indexes over all ranges.
  int32_t Size() const noexcept;
  // The slot type of the first range, in list order, that contains the index; LogicException 110
  // (Inventory_InvalidSlot) "Range with index '{0}' was not found." when none does.
  SlotTypeId SlotTypeAt(int32_t index) const;
  // The indexes of the slot type, or of any of the slot types, in free-slot order.
  SlotIndexes SlotsOf(SlotTypeId slotType) const { return SlotIndexes(*this, {slotType}); }
  SlotIndexes SlotsOf(std::vector<SlotTypeId> slotTypes) const {
    return SlotIndexes(*this, std::move(slotTypes));
  }

  JSON_RECORD_DECL(InventoryStorageType, JF(Id, "i"), JF(Slots, "r"), JF(StackSizeIncrease, "a"));
};

}  // namespace game
