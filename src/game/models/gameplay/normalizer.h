#pragma once

// The time normalizer: advances the player's state to now. Called under the gameplay model's
// edit guard.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

enum class NormalizationMode : int32_t {
  Full = 0,   // every due timed event is applied
  Light = 1,  // only the time advances; set while a user command's change waits for its reply
};

class INormalizer {
 public:
  virtual ~INormalizer() = default;

  // Advances the player's state to now (rounded to the normalization quantum); `lite` applies
  // only the final advance of the time. Answers the resulting normalization time.
  virtual base::DateTime Normalize(IGameplayModel& model, bool lite) = 0;
  // Nothing when `mode` is already set. Light saves a snapshot of the time-driven values; Full
  // with `restore` puts the snapshot back, without it keeps the current values.
  virtual void SetMode(IGameplayModel& model, NormalizationMode mode, bool restore) = 0;
};

}  // namespace game
