#pragma once

// In-game notification that an item broke and left the inventory.

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class ItemDestroyedNotification final : public IGameNotification {
 public:
  explicit ItemDestroyedNotification(InventoryItemTypeId itemTypeId) : _itemTypeId(itemTypeId) {}

  // The type of the item that broke.
  InventoryItemTypeId ItemTypeId() const noexcept { return _itemTypeId; }

 private:
  InventoryItemTypeId _itemTypeId;
};

}  // namespace game
