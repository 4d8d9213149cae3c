/*
 * Both overloads answer from the storage type's layout alone, looking up Index and never ItemId;
 * the storage overload only fetches the static type and forwards to the first.
 */
#include "game/models/gameplay/modules/inventory/inventory_slot.h"

#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"

namespace game {

bool InventorySlot::IsOfType(SlotTypeId slotType, const InventoryStorageType& storageType) const {
  return storageType.SlotTypeAt(Index) == slotType;
}

bool InventorySlot::IsOfType(SlotTypeId slotType,
                             const InventoryStorageWrapperReadonly& storage) const {
  return IsOfType(slotType, storage.Type());
}

}  // namespace game
