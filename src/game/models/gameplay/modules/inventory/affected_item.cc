/*
 * Caches the slot's item on first request; the separate flag lets an empty slot's null be kept
 * too.
 */
#include "game/models/gameplay/modules/inventory/affected_item.h"

#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"

namespace game {

const std::shared_ptr<InventoryItem>& AffectedItem::InventoryRepresentation() const {
  if (!_looked) {
    _item = _storage->Items().OneAt(_index);
    _looked = true;
  }
  return _item;
}

}  // namespace game
