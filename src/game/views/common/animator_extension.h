#pragma once

// Saving and restoring an animator's parameter values around a Rebind(), which returns them to
// their defaults.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/animator.h"

namespace game {

class AnimatorParameterHolder {
 public:
  AnimatorParameterHolder(platform::engine::AnimatorControllerParameter parameter, int32_t intValue,
                          float floatValue, bool boolValue)
      : Parameter(std::move(parameter)),
        IntValue(intValue),
        FloatValue(floatValue),
        BoolValue(boolValue) {}

  const platform::engine::AnimatorControllerParameter Parameter;
  const int32_t IntValue;
  const float FloatValue;
  const bool BoolValue;
};

class AnimatorExtension {
 public:
  // One holder per parameter, in the animator's order: floats keep their float, integers their
  // integer, flags and triggers their flag; another type is ArgumentOutOfRangeException.
  static std::vector<AnimatorParameterHolder> SaveAnimatorState(
      const platform::engine::Animator& animator);
  // Sets each saved parameter back by its name hash; other types are skipped.
  static void LoadAnimatorState(platform::engine::Animator& animator,
                                const std::vector<AnimatorParameterHolder>& values);
};

}  // namespace game
