#pragma once

// An occupied slot of a storage: the slot index and the id of the item in it. A storage lists
// only its occupied slots.

#include <cstdint>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "json/record.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct InventoryStorageType;

struct InventorySlot final {
  int32_t Index = 0;
  int32_t ItemId = 0;  // a key of the storage's Items

  // Whether the storage type's slot at Index is of the slot type; LogicException 110 when no
  // range of the type holds the index.
  bool IsOfType(SlotTypeId slotType, const InventoryStorageType& storageType) const;
  // The same with the storage's static type (its LogicException without a row).
  bool IsOfType(SlotTypeId slotType, const InventoryStorageWrapperReadonly& storage) const;

  int32_t CalcHash() const { return core::Hash::Of(Index).With(ItemId); }

  JSON_RECORD(InventorySlot, JF(Index, "i"), JF(ItemId, "m"));
};

}  // namespace game
