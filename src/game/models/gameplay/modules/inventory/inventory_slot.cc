#include "game/models/gameplay/modules/inventory/inventory_slot.h"

#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"

namespace game {

bool InventorySlot::IsOfType(SlotTypeId slotType, const InventoryStorageType& storageType) const {
  return storageType.SlotTypeAt(Index) == slotType;
}

}  // namespace game
