/*
 * Drives animators from a bound flag and from engine events. The bound flag is copied into one
 * animator parameter, while the other components switch the whole animator on or off; each does
 * nothing when its animator is gone.
 */
#include "game/views/common/animation/animator_switches.h"

#include "platform/engine/game_object.h"

namespace game {

void SingleAnimationController::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _property = pathwalker.FindProperty<bool>(&Path);
  subscriber.Subscribe(_property, [this] { OnChange(); });
}

void SingleAnimationController::OnChange() {
  auto animator = Animator.Get();
  // The property is null after UnbindMembers, so a late call has nothing to read.
  if (!animator || !_property) return;
  animator->SetBool(platform::engine::Animator::StringToHash(AnimationName), _property->Value());
}

void AnimateOnDisable::OnEnable() {
  if (auto animator = _animator.Get()) animator->SetEnabled(false);
}

void AnimateOnDisable::OnDisable() {
  if (auto animator = _animator.Get()) animator->SetEnabled(true);
}

void DisableAnimator::OnCreate() { _animator = Owner().GetComponent<platform::engine::Animator>(); }

void DisableAnimator::DisableAnimatorOnEvent() {
  if (auto animator = _animator.Get()) animator->SetEnabled(false);
}

}  // namespace game
