#pragma once

// The model clock of one user: the time to which the user's state has been normalized. Every
// model rule that needs "now" reads it.

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_wrapper.h"

namespace game {

class ISharedModel;

class IUserNormalizationWrapperReadonly {
 public:
  virtual ~IUserNormalizationWrapperReadonly() = default;

  // The user's normalization time (the model's current time).
  virtual base::DateTime Time() const = 0;
};

class UserNormalizationWrapper : public GameplayWrapper<ISharedModel>,
                                 public virtual IUserNormalizationWrapperReadonly {
 public:
  // Written by the normalizer as it processes events and when it restores a saved state.
  virtual void SetTime(base::DateTime value) = 0;

 protected:
  explicit UserNormalizationWrapper(ISharedModel& model) : GameplayWrapper(model) {}
};

}  // namespace game
