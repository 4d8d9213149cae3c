#pragma once

// Anything whose colour is set as (hue, saturation, lightness or value), in the target's own
// units: the HSV controllers apply presets and states through it and TweenHsv animates it.

#include "platform/engine/animation_curve.h"
#include "platform/engine/vector.h"

namespace game {

class IHsvChangeable {
 public:
  virtual ~IHsvChangeable() = default;

  virtual platform::engine::Vector3 CurrentHsv() const = 0;
  // The target's own animated change over `duration` seconds; none is no easing.
  virtual void SetHsv(platform::engine::Vector3 from, platform::engine::Vector3 to, float duration,
                      const platform::engine::AnimationCurve* curve) = 0;
  virtual void SetHsv(platform::engine::Vector3 value) = 0;
  // Back to the target's default look.
  virtual void ResetHsv() = 0;
  // True when the target animates itself, so a controller adds no tween of its own.
  virtual bool IsHaveOwnTweener() const = 0;
};

}  // namespace game
