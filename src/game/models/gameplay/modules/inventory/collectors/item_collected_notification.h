#pragma once

// In-game notification that items were collected: a resource's items or a PvP chest.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class ItemCollectedNotification final : public IGameNotification {
 public:
  ItemCollectedNotification(std::shared_ptr<const InventoryItemType> item, int32_t count)
      : _item(std::move(item)), _count(count) {}

  const std::shared_ptr<const InventoryItemType>& Item() const noexcept { return _item; }
  int32_t Count() const noexcept { return _count; }

 private:
  std::shared_ptr<const InventoryItemType> _item;
  int32_t _count;
};

}  // namespace game
