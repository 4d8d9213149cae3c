#pragma once

// A run of consecutive slot indexes of one slot type in a storage type's layout.

#include <cstdint>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "json/record.h"

namespace game {

struct SlotRange final {
  SlotTypeId Type{};
  int32_t Start = 0;  // the first index
  int32_t End = 0;    // the first index after the range: 10 and 14 hold 10 to 13

  // End minus Start.
  int32_t Size() const noexcept;
  bool Contains(int32_t index) const noexcept { return Start <= index && index < End; }

  JSON_RECORD(SlotRange, JF(Type, "i"), JF(Start, "s"), JF(End, "e"));
};

inline int32_t SlotRange::Size() const noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(End) - static_cast<uint32_t>(Start));
}

}  // namespace game
