/*
 * Answers animator state callbacks by writing parameters back to the animator. The attack wait
 * stores four parameters at entry and compares them at each update, so it relies on entry coming
 * first. The float randomizer has three separately switched hooks that all go through Execute,
 * while the integer one draws only at entry. Each randomizer instance keeps its own parameter
 * hash, and the generators are shared per class.
 */
#include "game/views/common/animation/state_behaviours.h"

#include <cmath>

#include "platform/engine/host.h"

namespace game {

using platform::engine::Animator;
using platform::engine::AnimatorStateInfo;

namespace {

int32_t AttackWaitHash(const char* name) { return Animator::StringToHash(name); }

}  // namespace

void AnimationAttackWait::OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo,
                                       int /*layerIndex*/) {
  _delay = stateInfo.length;
  // The flag is cleared at entry so that one left set by an earlier attack does not interrupt this
  // one.
  animator.SetBool(AttackWaitHash("AttackInterrupt"), false);
  speedParameter = animator.GetFloat(AttackWaitHash("Speed"));
  crouchParameter = animator.GetFloat(AttackWaitHash("Crouch"));
  deathParameter = animator.GetBool(AttackWaitHash("Dead"));
  pickUpParameter = animator.GetBool(AttackWaitHash("PickUp"));
}

void AnimationAttackWait::OnStateUpdate(Animator& animator, const AnimatorStateInfo& /*stateInfo*/,
                                        int /*layerIndex*/) {
  _delay -= platform::engine::Time::DeltaTime();
  const bool moved = animator.GetFloat(AttackWaitHash("Speed")) != speedParameter ||
                     animator.GetFloat(AttackWaitHash("Crouch")) != crouchParameter;
  const bool changed = animator.GetBool(AttackWaitHash("Dead")) != deathParameter ||
                       animator.GetBool(AttackWaitHash("PickUp")) != pickUpParameter;
  // For a length of 0.8 and frames of 0.5 seconds, _delay goes to 0.3 and then -0.2, so the second
  // update sets the flag. Later updates set it again, and it is cleared only at the next entry.
  if (moved || changed || _delay <= 0.0f) animator.SetBool(AttackWaitHash("AttackInterrupt"), true);
}

platform::engine::EngineRandom& FloatAnimationParamRandomizer::Rnd() {
  static platform::engine::EngineRandom rnd;  // main thread only
  return rnd;
}

void FloatAnimationParamRandomizer::Execute(Animator& animator) {
  // The hash is computed at first use and kept, so changing ParamName afterwards has no effect on
  // this instance.
  if (!_paramHash) _paramHash = Animator::StringToHash(ParamName);
  animator.SetFloat(*_paramHash, Propagator.Evaluate(Rnd().Value()));
}

void FloatAnimationParamRandomizer::OnStateEnter(Animator& animator,
                                                 const AnimatorStateInfo& /*stateInfo*/,
                                                 int /*layerIndex*/) {
  if (OnEnterExecute) Execute(animator);
}

void FloatAnimationParamRandomizer::OnStateExit(Animator& animator,
                                                const AnimatorStateInfo& /*stateInfo*/,
                                                int /*layerIndex*/) {
  if (OnExitExecute) Execute(animator);
}

void FloatAnimationParamRandomizer::OnStateMove(Animator& animator,
                                                const AnimatorStateInfo& stateInfo,
                                                int /*layerIndex*/) {
  if (!OnMoveExecute) return;
  // normalizedTime counts completed loops in its whole part, so 2.95 becomes 0.95, the position
  // within the current loop.
  const float loop = std::fmod(stateInfo.normalizedTime, 1.0f);
  // With a threshold of 0.9, a time of 2.95 executes, 2.97 is skipped because the flag is set, and
  // 3.1 clears the flag for the next pass.
  if (loop < OnMoveHysteresis) {
    _isOnMoveExecuted = false;
    return;
  }
  if (_isOnMoveExecuted) return;
  _isOnMoveExecuted = true;
  Execute(animator);
}

platform::engine::EngineRandom& IntAnimationParamRandomizer::Rnd() {
  static platform::engine::EngineRandom rnd;  // main thread only
  return rnd;
}

void IntAnimationParamRandomizer::OnStateEnter(Animator& animator,
                                               const AnimatorStateInfo& /*stateInfo*/,
                                               int /*layerIndex*/) {
  if (!_paramHash) _paramHash = Animator::StringToHash(ParamName);
  // A HighestBound of 3 gives 0, 1 or 2.
  animator.SetInteger(*_paramHash, Rnd().Range(0, HighestBound));
}

}  // namespace game
