#pragma once

// Behaviours of animator states: the interruption of an attack when the actor starts to move,
// and parameters set at random. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/animation_curve.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine_random.h"
#include "platform/engine/state_machine_behaviour.h"

namespace game {

// Sets "AttackInterrupt" once the state's length has passed, or as soon as "Speed", "Crouch",
// "Dead" or "PickUp" differs from its value at the state's entry (floats compared exactly).
class AnimationAttackWait final : public platform::engine::StateMachineBehaviour {
 public:
  void OnStateEnter(platform::engine::Animator& animator,
                    const platform::engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(platform::engine::Animator& animator,
                     const platform::engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

  float _delay = 0.0f;
  float speedParameter = 0.0f;
  float crouchParameter = 0.0f;
  bool deathParameter = false;
  bool pickUpParameter = false;
};

// Sets the float ParamName to a random number in [0, 1) mapped through Propagator: on entry, on
// exit, or once per loop of the state when it passes OnMoveHysteresis.
class FloatAnimationParamRandomizer final : public platform::engine::StateMachineBehaviour {
 public:
  std::string ParamName;
  platform::engine::AnimationCurve Propagator = platform::engine::AnimationCurve::Linear01();
  bool OnEnterExecute = false;
  bool OnExitExecute = false;
  bool OnMoveExecute = false;
  float OnMoveHysteresis = 0.9f;

  // The generator every instance shares.
  static platform::engine::EngineRandom& Rnd();

  void OnStateEnter(platform::engine::Animator& animator,
                    const platform::engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(platform::engine::Animator& animator,
                   const platform::engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateMove(platform::engine::Animator& animator,
                   const platform::engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

 private:
  void Execute(platform::engine::Animator& animator);

  std::optional<int32_t> _paramHash;
  bool _isOnMoveExecuted = false;
};

// Sets the integer ParamName to a random value in [0, HighestBound) at the state's entry.
class IntAnimationParamRandomizer final : public platform::engine::StateMachineBehaviour {
 public:
  std::string ParamName;
  int32_t HighestBound = 0;

  // The generator every instance shares (not the float randomizer's).
  static platform::engine::EngineRandom& Rnd();

  void OnStateEnter(platform::engine::Animator& animator,
                    const platform::engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

 private:
  std::optional<int32_t> _paramHash;
};

// Its entry hook does nothing.
class AnimationTimeScaler final : public platform::engine::StateMachineBehaviour {};

}  // namespace game
