#pragma once

// Behaviours attached to the states of an animator controller: the engine calls them when a state
// is entered, updated each frame, moved and left, with the state's length and normalized time.
// Tests and the headless client drive them. Main thread only.

#include "platform/engine/animator.h"

namespace platform::engine {

struct AnimatorStateInfo {
  float length = 0.0f;          // seconds
  float normalizedTime = 0.0f;  // loops counted in the integer part
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                            int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                           int /*layerIndex*/) {}
  virtual void OnStateMove(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                           int /*layerIndex*/) {}
};

}  // namespace platform::engine
