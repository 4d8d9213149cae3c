#pragma once

// In-game notification that none of a collected item fit into the inventory.

#include <memory>
#include <utility>

#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class InventoryFullNotification final : public IGameNotification {
 public:
  explicit InventoryFullNotification(std::shared_ptr<const InventoryItemType> item)
      : _item(std::move(item)) {}

  const std::shared_ptr<const InventoryItemType>& Item() const noexcept { return _item; }

 private:
  std::shared_ptr<const InventoryItemType> _item;
};

}  // namespace game
