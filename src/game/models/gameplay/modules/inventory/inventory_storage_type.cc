/*
 * Walks a storage type's slot ranges: lazily for the indexes of chosen slot types, and directly
 * for the number of indexes and the slot type of one index. An iterator points at the SlotIndexes
 * that made it, which must outlive it; EnterRange clears that pointer when no range is left, and
 * the comparison with the sentinel tests just that.
 */
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"

#include <algorithm>

#include "core/models/network/logic_exception.h"
#include "game/models/protocol/error_codes.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::InventoryStorageType);

namespace game {

SlotIndexes::Iterator::Iterator(const SlotIndexes* walk) : _walk(walk) { EnterRange(); }

SlotIndexes::Iterator& SlotIndexes::Iterator::operator++() {
  if (!_walk) return *this;
  ++_index;
  if (_index >= _walk->_type->Slots[_range].End) {
    ++_range;
    EnterRange();
  }
  return *this;
}

void SlotIndexes::Iterator::EnterRange() {
  const std::vector<SlotRange>& ranges = _walk->_type->Slots;
  for (; _range < ranges.size(); ++_range) {
    const SlotRange& range = ranges[_range];
    // Empty ranges are passed over, so the walk stands on a valid index. With 0-3 Regular, 3-5 of
    // another type and 5-6 Regular, ends excluded, Regular gives 0, 1, 2, 5.
    if (range.Start < range.End && _walk->Matches(range.Type)) {
      _index = range.Start;
      return;
    }
  }
  _walk = nullptr;
}

bool SlotIndexes::Matches(SlotTypeId type) const noexcept {
  return std::find(_slotTypes.begin(), _slotTypes.end(), type) != _slotTypes.end();
}

int32_t InventoryStorageType::Size() const noexcept {
  uint32_t size = 0;  // 32-bit wrap-around, as the counts of the model
  for (const SlotRange& range : Slots) size += static_cast<uint32_t>(range.Size());
  return static_cast<int32_t>(size);
}

SlotTypeId InventoryStorageType::SlotTypeAt(int32_t index) const {
  for (const SlotRange& range : Slots) {
    if (range.Contains(index)) return range.Type;
  }
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot),
                             "Range with index '{0}' was not found.", index);
}

}  // namespace game
