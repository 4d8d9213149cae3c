#pragma once

// An animation curve: keys with in- and out-tangents, cubic Hermite between neighbouring keys and
// the end keys' values outside their range.

#include <vector>

#include "platform/engine/component_registry.h"

namespace platform::engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  ENGINE_RECORD(Keyframe, EF(time), EF(value), EF(inTangent), EF(outTangent));
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in time order.
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}

  // The straight line from (0, 0) to (1, 1).
  static AnimationCurve Linear01() { return AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}}); }

  int Length() const { return static_cast<int>(keys.size()); }
  // 0 without keys, the single key's value for one, the end keys' values outside the range.
  float Evaluate(float time) const;

  std::vector<Keyframe> keys;

  ENGINE_RECORD(AnimationCurve, EF(keys));
};

}  // namespace platform::engine
