#pragma once

// A user's item containers found by id, as the rules shared with the server see them: the
// user's own container. The signed-in player's form, SpInventoriesWrapper, also searches the
// transports' container and the scenes'.

#include <cstdint>

#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ISharedModel;
class InventoryWrapper;

class IInventoriesWrapperReadonly {
 public:
  virtual ~IInventoriesWrapperReadonly() = default;
};

class InventoriesWrapper : public GameplayWrapper<ISharedModel>,
                           public virtual IInventoriesWrapperReadonly {
 public:
  // The container wrapper with the container id, or null.
  InventoryWrapper* One(int32_t id) const { return OneImpl(id); }
  // One, or LogicException of code 0 "Inventory with id '{0}' was not found.".
  InventoryWrapper& Required(int32_t id) const;

 protected:
  explicit InventoriesWrapper(ISharedModel& model) : GameplayWrapper(model) {}

  virtual InventoryWrapper* OneImpl(int32_t id) const;
};

}  // namespace game
