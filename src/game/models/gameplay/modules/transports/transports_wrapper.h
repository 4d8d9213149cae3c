#pragma once

// A user's transports as the rules shared with the server see them. The signed-in player's form
// is SpTransportsWrapper.

#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ISharedModel;

class ITransportsWrapperReadonly {
 public:
  virtual ~ITransportsWrapperReadonly() = default;
};

class TransportsWrapper : public GameplayWrapper<ISharedModel>,
                          public virtual ITransportsWrapperReadonly {
 protected:
  explicit TransportsWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
