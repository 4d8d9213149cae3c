#pragma once

// The time normalizer: advances the player's state to now. Called under the gameplay model's
// edit guard.

#include <cstdint>

#include "base/date_time.h"

namespace game {

class IGameplayModel;

enum class NormalizationMode : int32_t {
  Full = 0,   // every due timed event is applied
  Light = 1,  // only the time advances; set while a user command's change waits for its reply
};

class INormalizer {
 public:
  virtual ~INormalizer() = default;

  // The current mode; Full until SetMode changes it.
  virtual NormalizationMode Mode() const = 0;
  // Nothing when `mode` is already set. Light saves a snapshot of the time-driven values; Full
  // with `restore` puts the snapshot back, without it keeps the current values.
  virtual void SetMode(IGameplayModel& model, NormalizationMode mode, bool restore) = 0;
  // The user thread's period, 100 ms: the grid of normalization times.
  virtual int32_t PeriodMilliseconds() const = 0;
  // `time` rounded up onto the 100 ms grid (a time on the grid stays).
  virtual base::DateTime NormalizeTime(base::DateTime time) const = 0;
  // The corrected current time rounded up onto the grid.
  virtual base::DateTime NormalizeNow() const = 0;
  // Normalize(model, corrected current time, lite).
  virtual base::DateTime Normalize(IGameplayModel& model, bool lite) = 0;
  // Advances the player's state to `time` on the grid (rounded down when `lite`, else up);
  // `lite` applies only the final advance of the time. Answers the normalization time reached.
  virtual base::DateTime Normalize(IGameplayModel& model, base::DateTime time, bool lite) = 0;
};

}  // namespace game
