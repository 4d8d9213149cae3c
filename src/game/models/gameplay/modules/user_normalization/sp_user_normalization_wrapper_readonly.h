#pragma once

// What readers of the model see of the signed-in player's model clock.

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"

namespace game {

class IGameplayModelReadonly;

class ISpUserNormalizationWrapperReadonly : public virtual IUserNormalizationWrapperReadonly {
 public:
  // Raised (queued) by the normalizer at the end of a normalization of the player that processed
  // at least one event. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnNormalized{"UserNormalizationWrapper.OnNormalized"};

  // Set by the hero's health normalization; in memory only, false at start.
  virtual bool IsHealthDecreasing() const = 0;
  // The end of the player's active window: the common part's LastActivityTime plus the server's
  // StatsNormalizationDeltaMinutes. LogicException without those settings or without the common
  // part.
  virtual base::DateTime StatsNormalizationBoundTime() const = 0;
};

}  // namespace game
