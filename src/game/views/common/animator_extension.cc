/*
 * Copies an animator's parameters into a list and writes such a list back. Saving makes one holder
 * per parameter, in the animator's order, and fills only the value slot that fits its type;
 * loading picks the slot by that same type and addresses the parameter by its name hash. Only
 * parameters are carried over, not the states being played or their times.
 */
#include "game/views/common/animator_extension.h"

#include "base/exceptions.h"

namespace game {

using platform::engine::AnimatorControllerParameterType;

std::vector<AnimatorParameterHolder> AnimatorExtension::SaveAnimatorState(
    const platform::engine::Animator& animator) {
  std::vector<AnimatorParameterHolder> values;
  values.reserve(animator.Parameters().size());
  for (const auto& parameter : animator.Parameters()) {
    switch (parameter.type) {
      case AnimatorControllerParameterType::Float:
        values.emplace_back(parameter, 0, animator.GetFloat(parameter.nameHash), false);
        break;
      case AnimatorControllerParameterType::Int:
        values.emplace_back(parameter, animator.GetInteger(parameter.nameHash), 0.0f, false);
        break;
      case AnimatorControllerParameterType::Bool:
      case AnimatorControllerParameterType::Trigger:
        // A trigger shares the bool slot, which records whether it is currently set.
        values.emplace_back(parameter, 0, 0.0f, animator.GetBool(parameter.nameHash));
        break;
      default:
        // Saving rejects an unknown type with an exception, while loading skips it.
        throw base::ArgumentOutOfRangeException("parameter");
    }
  }
  return values;
}

void AnimatorExtension::LoadAnimatorState(platform::engine::Animator& animator,
                                          const std::vector<AnimatorParameterHolder>& values) {
  for (const auto& value : values) {
    const int32_t hash = value.Parameter.nameHash;
    switch (value.Parameter.type) {
      case AnimatorControllerParameterType::Float:
        animator.SetFloat(hash, value.FloatValue);
        break;
      case AnimatorControllerParameterType::Int:
        animator.SetInteger(hash, value.IntValue);
        break;
      case AnimatorControllerParameterType::Bool:
        animator.SetBool(hash, value.BoolValue);
        break;
      case AnimatorControllerParameterType::Trigger:  // a trigger's flag
        if (value.BoolValue) {
          animator.SetTrigger(hash);
        } else {
          // Resetting explicitly clears a trigger already pending on the target animator, which
          // would otherwise survive the load.
          animator.ResetTrigger(hash);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace game
