#pragma once

// The signed-in player's hero inventory, over the hero's item container (the container of the
// player's inventory part).

#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

struct IngredientsTypeInfo;

class SpInventoryWrapper final : public InventoryWrapper {
 public:
  SpInventoryWrapper(IGameplayModel& model, std::shared_ptr<InventoryContainer> inventory)
      : InventoryWrapper(model, std::move(inventory)) {}

  // The inventory changed.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"InventoryWrapper.OnChanged"};

  // The pockets together with the backpack, as one storage: whether either holds an item of the
  // type. The storages are the inventory model's: NotSupportedException until it builds them.
  bool ExistsInPocketsOrBackpack(InventoryItemTypeId typeId) const;
  // Takes the ingredients from the Regular slots of the pockets and the backpack; fails when
  // they are not there. NotSupportedException until the inventory model builds its storages.
  UndoStatePtr<IGameplayModel> WithdrawFromPocketsAndBackpack(
      const IngredientsTypeInfo& ingredients);
};

}  // namespace game
