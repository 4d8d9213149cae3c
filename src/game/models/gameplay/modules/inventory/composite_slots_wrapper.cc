/*
 * Finds the first storage in list order with a free index of the slot type and returns both
 * together.
 */
#include "game/models/gameplay/modules/inventory/composite_slots_wrapper.h"

#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"

namespace game {

std::pair<std::shared_ptr<InventoryStorageWrapper>, std::optional<int32_t>>
CompositeSlotsWrapper::FreeIndex(SlotTypeId type) const {
  for (const auto& storage : *_storages) {
    // Tests whether an index is present, not its value, so index 0 counts as found.
    if (const std::optional<int32_t> index = storage->Slots().FreeIndex(type)) {
      return {storage, index};
    }
  }
  return {nullptr, std::nullopt};
}

ICompositeSlotsWrapperReadonly::ReadonlyFreeIndex CompositeSlotsWrapper::FreeIndexImpl(
    SlotTypeId type) const {
  return FreeIndex(type);
}

}  // namespace game
