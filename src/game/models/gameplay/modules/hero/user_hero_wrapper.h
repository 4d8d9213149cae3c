#pragma once

// A user's hero as the rules shared with the server see it. The signed-in player's form is
// SpUserHeroWrapper.

#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ISharedModel;

class IUserHeroWrapperReadonly {
 public:
  virtual ~IUserHeroWrapperReadonly() = default;
};

class UserHeroWrapper : public GameplayWrapper<ISharedModel>,
                        public virtual IUserHeroWrapperReadonly {
 protected:
  explicit UserHeroWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
