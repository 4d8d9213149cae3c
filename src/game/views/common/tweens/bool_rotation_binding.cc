/*
 * Turns each flag value into a tween direction, resolving the tween anew on every call.
 */
#include "game/views/common/tweens/bool_rotation_binding.h"

#include "base/exceptions.h"

namespace game {

void BoolRotationBinding::SetValue(bool value) {
  auto tween = Tweener.Get();
  if (!tween) throw base::NullReferenceException("BoolRotationBinding has no Tweener");
  // With Invert set, false plays forward and true backward.
  if (value != Invert) {
    tween->Play();
  } else {
    tween->PlayReverse();
  }
}

}  // namespace game
