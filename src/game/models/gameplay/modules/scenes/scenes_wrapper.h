#pragma once

// A user's scenes as the rules shared with the server see them. The signed-in player's form is
// SpScenesWrapper.

#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ISharedModel;

class IScenesWrapperReadonly {
 public:
  virtual ~IScenesWrapperReadonly() = default;
};

class ScenesWrapper : public GameplayWrapper<ISharedModel>, public virtual IScenesWrapperReadonly {
 protected:
  explicit ScenesWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
