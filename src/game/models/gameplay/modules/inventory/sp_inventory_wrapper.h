#pragma once

// The signed-in player's hero inventory, over the hero's item container (the container of the
// player's inventory part).

#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"

namespace game {

class SpInventoryWrapper final : public InventoryWrapper {
 public:
  SpInventoryWrapper(IGameplayModel& model, std::shared_ptr<InventoryContainer> inventory)
      : InventoryWrapper(model, std::move(inventory)) {}

  // The inventory changed.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"InventoryWrapper.OnChanged"};
};

}  // namespace game
