/*
 * Resolves a container id against the one container that the user holds. Required goes through
 * One, so an override of OneImpl widens both lookups at once.
 */
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"

#include <memory>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

InventoryWrapper& InventoriesWrapper::Required(int32_t id) const {
  InventoryWrapper* inventory = One(id);
  if (!inventory) throw core::LogicException("Inventory with id '{0}' was not found.", id);
  return *inventory;
}

InventoryWrapper* InventoriesWrapper::OneImpl(int32_t id) const {
  InventoryWrapper* own = Model().User().Inventory();
  // A user without an inventory wrapper and a wrapper without a container both end as null here.
  const std::shared_ptr<InventoryContainer> container = own ? own->Inventory() : nullptr;
  return container && container->Id == id ? own : nullptr;
}

}  // namespace game
