#pragma once

// The battle numbers in force now for a user, as the rules shared with the server see them. It
// holds no data of its own. The signed-in player's form is SpEquipmentWrapper.

#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ISharedModel;

class IEquipmentWrapperReadonly {
 public:
  virtual ~IEquipmentWrapperReadonly() = default;
};

class EquipmentWrapper : public GameplayWrapper<ISharedModel>,
                         public virtual IEquipmentWrapperReadonly {
 protected:
  explicit EquipmentWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
