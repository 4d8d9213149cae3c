#pragma once

// Plays a rotation tween forward or backward from a view-model flag. Main thread only.

#include "game/views/common/bindings/activity_bindings.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace game {

// Plays the rotation tween forward when the value XOR Invert is true, else backward. Without
// its tween the change is NullReferenceException.
class BoolRotationBinding final : public FlagTargetBinding {
 public:
  platform::engine::ObjectRef<TweenRotation> Tweener;
  bool Invert = false;

  ENGINE_COMPONENT(BoolRotationBinding, SingleBinding, EF(Tweener), EF(Invert));

 protected:
  void SetValue(bool value) override;
};

}  // namespace game
