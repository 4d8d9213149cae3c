#pragma once

// A user's other item containers as the rules shared with the server see them. The signed-in
// player's form is SpInventoriesWrapper.

#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ISharedModel;

class IInventoriesWrapperReadonly {
 public:
  virtual ~IInventoriesWrapperReadonly() = default;
};

class InventoriesWrapper : public GameplayWrapper<ISharedModel>,
                           public virtual IInventoriesWrapperReadonly {
 protected:
  explicit InventoriesWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
