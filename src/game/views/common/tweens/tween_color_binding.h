#pragma once

// Flashes a graphic when an integer member changes in a chosen direction, then gives it back the
// colour a multi-colour binding last applied. Main thread only.

#include <cstdint>

#include "game/views/common/bindings/activity_bindings.h"
#include "game/views/common/bindings/multi_value_bindings.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/vector.h"

namespace game {

// Plays _tween from TargetColor to ColorController's CurrentColor when the integer member compares
// true against the value last seen (kinds 0 to 3); the first value of 1 or more only becomes the
// reference. At the tween's end the object's graphic takes the controller's colour of that
// moment. Without a controller a flash is NullReferenceException.
class TweenColorBinding final : public PropertyChangeBinding<int32_t> {
 public:
  platform::engine::ObjectRef<TweenColor> _tween;
  platform::engine::ObjectRef<MultiColorBinding> ColorController;
  platform::engine::Color TargetColor;
  game::CompareTypes CompareTypes = game::CompareTypes::GreaterThanReference;

  ENGINE_COMPONENT(TweenColorBinding, SingleBinding, EF(_tween), EF(ColorController),
                   EF(TargetColor), EF(CompareTypes));

 protected:
  void OnChange() override;

 private:
  int32_t _reference = -1;
  bool _isInitialize = false;
};
}  // namespace game
