#pragma once

// One item container (the hero's, a scene's) as the rules shared with the server see it. The
// hero's is SpInventoryWrapper.

#include <memory>
#include <utility>

#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"

namespace game {

class CompositeStorageWrapper;
class ISharedModel;

class IInventoryWrapperReadonly {
 public:
  virtual ~IInventoryWrapperReadonly() = default;
};

class InventoryWrapper : public GameplayWrapper<ISharedModel>,
                         public virtual IInventoryWrapperReadonly {
 public:
  // The wrapped container; absent for a wrapper built without one.
  const std::shared_ptr<InventoryContainer>& Inventory() const noexcept { return _inventory; }

  // A new composite of the pockets, then the backpack (left out when there is none).
  std::shared_ptr<CompositeStorageWrapper> PocketsWithBackpack() const;

 protected:
  InventoryWrapper(ISharedModel& model, std::shared_ptr<InventoryContainer> inventory)
      : GameplayWrapper(model), _inventory(std::move(inventory)) {}

 private:
  const std::shared_ptr<InventoryContainer> _inventory;
};

}  // namespace game
