#pragma once

// The slot type of a storage type's index without the model's exception for an index outside every
// range: for gestures and button rules, which treat such an index as no slot.

#include <cstdint>
#include <optional>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"

namespace game {

// The slot type of the first range that holds `index`; none when no range does.
inline std::optional<SlotTypeId> SlotTypeIfAny(const InventoryStorageType& type, int32_t index) {
  for (const auto& range : type.Slots) {
    if (range.Contains(index)) return range.Type;
  }
  return std::nullopt;
}

// The first range of the slot type; null when the type has none.
inline const SlotRange* FirstRangeOf(const InventoryStorageType& type, SlotTypeId slotType) {
  for (const auto& range : type.Slots) {
    if (range.Type == slotType) return &range;
  }
  return nullptr;
}

}  // namespace game
