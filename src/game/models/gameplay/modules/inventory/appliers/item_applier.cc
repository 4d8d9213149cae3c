/*
 * Holds the two lookups the appliers share: a lenient one for matching, which answers null, and a
 * strict one for applying, which throws.
 */
#include "game/models/gameplay/modules/inventory/appliers/item_applier.h"

#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"

namespace game::Appliers {

std::shared_ptr<const InventoryItemType> ItemApplier::TypeOf(const InventoryItem& item) const {
  // A null lets Match answer false for an item without a row instead of failing.
  return Static ? AsType(item.TypeId, *Static) : nullptr;
}

ItemApplier::AddressedItem ItemApplier::RequiredItem(InventoriesWrapper& inventories,
                                                     const ItemApplyingState& state) {
  AddressedItem addressed;
  // The storage is kept with the item because callers subtract the item from that same storage.
  addressed.storage = inventories.Required(state.InventoryId).RequiredStorage(state.StorageId);
  addressed.item = addressed.storage->Items().RequiredAt(state.SlotIndex);
  return addressed;
}

}  // namespace game::Appliers
