#pragma once

// A user's item containers found by id, as the rules shared with the server see them: the
// user's own container. The signed-in player's form, SpInventoriesWrapper, also searches the
// transports' container and the scenes', and holds the fixed lists of appliers and reactors.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/inventory/appliers/item_applier.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"

namespace game {

class ISharedModel;

class IInventoriesWrapperReadonly {
 public:
  virtual ~IInventoriesWrapperReadonly() = default;

  // The container with the id, or null.
  virtual const IInventoryWrapperReadonly* One(int32_t id) const = 0;
  // One, or LogicException of code 0 "Inventory with id '{0}' was not found.".
  virtual const IInventoryWrapperReadonly& Required(int32_t id) const = 0;
  // The fixed lists, as their read-only faces, in list order.
  virtual const std::vector<const IItemApplierReadonly*>& Appliers() const = 0;
  virtual const std::vector<const IMovementReactorReadonly*>& Reactors() const = 0;
};

class InventoriesWrapper : public GameplayWrapper<ISharedModel>,
                           public virtual IInventoriesWrapperReadonly {
 public:
  using IInventoriesWrapperReadonly::Appliers;
  using IInventoriesWrapperReadonly::Reactors;

  // The container wrapper with the container id, or null.
  InventoryWrapper* One(int32_t id) const override { return OneImpl(id); }
  // One, or LogicException of code 0 "Inventory with id '{0}' was not found.".
  InventoryWrapper& Required(int32_t id) const override;

  // The fixed lists, for the rules that act.
  virtual const std::vector<std::unique_ptr<IItemApplier>>& Appliers() = 0;
  virtual const std::vector<std::unique_ptr<IMovementReactor>>& Reactors() = 0;

 protected:
  explicit InventoriesWrapper(ISharedModel& model) : GameplayWrapper(model) {}

  virtual InventoryWrapper* OneImpl(int32_t id) const;
};

}  // namespace game
