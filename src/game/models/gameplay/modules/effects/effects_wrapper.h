#pragma once

// A user's effects as the rules shared with the server see them. The signed-in player's form is
// SpEffectsWrapper.

#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ISharedModel;

class IEffectsWrapperReadonly {
 public:
  virtual ~IEffectsWrapperReadonly() = default;
};

class EffectsWrapper : public GameplayWrapper<ISharedModel>,
                       public virtual IEffectsWrapperReadonly {
 protected:
  explicit EffectsWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
