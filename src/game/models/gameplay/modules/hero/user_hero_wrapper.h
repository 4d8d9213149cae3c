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
 public:
  // The hero's record holds no sneaking flag and no watcher list yet: the hero neither sneaks
  // nor is watched by any scene object.
  virtual bool IsSneaking() const { return false; }
  // At least one scene object watches the hero.
  virtual bool IsInBattle() const { return false; }

 protected:
  explicit UserHeroWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
