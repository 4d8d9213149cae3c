/*
 * Turns a boolean view property into the opening or closing run of a size tween.
 */
#include "game/views/common/tweens/tween_size_binding.h"

namespace game {

void TweenSizeBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _viewProperty = pathwalker.FindProperty<bool>(&Path);
  subscriber.Subscribe(_viewProperty, [this] { OnChange(); });
}

void TweenSizeBinding::OnChange() {
  auto tween = Tweener.Get();
  if (!tween) return;
  // Only a call that finds the tween uses up this flag, and that call plays nothing.
  if (_firstChange) {
    _firstChange = false;
    return;
  }
  if (!_viewProperty) return;
  if (_viewProperty->Value()) {
    // This overload also installs the callbacks that switch objects around the run; the plain
    // Play() does not.
    tween->Play(tween->Duration());
  } else {
    tween->PlayReverse(tween->Duration());
  }
}

}  // namespace game
