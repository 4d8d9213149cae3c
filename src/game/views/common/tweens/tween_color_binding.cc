/*
 * Compares each new value of a bound integer with the one kept from the previous call and plays
 * the colour tween on a match.
 */
#include "game/views/common/tweens/tween_color_binding.h"

#include <memory>

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"

namespace game {

void TweenColorBinding::OnChange() {
  const int32_t value = Property->Value();
  if (_reference < 0) _reference = value;
  // The first value of 1 or more is taken as the starting point without a flash: with
  // GreaterThanReference the values 0, 5, 7 flash only at 7.
  if (!_isInitialize && value >= 1) {
    _isInitialize = true;
    _reference = value;
    return;
  }
  const CompareSettings settings{CompareTypes, _reference, 0, nullptr};
  const bool flash = EvaluateCompareTypes(settings, value, game::CompareTypes::LessThanReference);
  auto tween = _tween.Get();
  if (!tween) return;
  // Stored before the flash test, so a value that does not flash still becomes the next reference.
  _reference = value;
  if (!flash) return;
  auto controller = ColorController.Get();
  if (!controller) throw base::NullReferenceException("ColorController is missing");
  // Held weakly, so the callback stored in the tween does not keep the binding alive.
  std::weak_ptr<platform::engine::Component> self = weak_from_this();
  tween->AddOnFinished(
      [self] {
        auto binding = std::static_pointer_cast<TweenColorBinding>(self.lock());
        if (!binding || !binding->HasOwner()) return;
        auto restingColor = binding->ColorController.Get();
        auto graphic = binding->Owner().GetComponent<platform::engine::Graphic>();
        if (restingColor && graphic) graphic->GraphicColor = restingColor->CurrentColor;
      },
      /*oneShot=*/true);
  // Added first, so a run that ends inside Play still restores the colour.
  tween->Play(TargetColor, controller->CurrentColor);
}

}  // namespace game
