/*
 * Moves a shown fraction towards a target and tells the attached views about each step. SetValue
 * fixes the target in _value, while _displayValue trails it, driven by the AnimateSize routine or
 * set in one jump. Both ways go through SetDisplayValue, which calls the views' UpdateView. At
 * most one routine is meant to run, so a new target stops the previous one first.
 */
#include "game/views/common/bindings/progress_bar_pro.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/extensions/double_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace game {

using platform::engine::Host;
using platform::engine::Routine;
using platform::engine::Time;

void ProgressBarPro::SetValue(float value, float maxValue) {
  float fraction;
  // Tested first, or a value of 5 against a maximum of 0 would pass the next test and show a full
  // bar.
  if (!IsNonZero(maxValue)) {
    fraction = 0.0f;
  } else if (value >= maxValue) {
    fraction = 1.0f;
  } else {
    fraction = value / maxValue;
  }
  SetValue(fraction);
}

void ProgressBarPro::SetValue(float percentage) {
  if (IsEqualTo(percentage, _value)) return;
  _value = std::clamp(percentage, 0.0f, 1.0f);
  for (const auto& view : _views) {
    // Views hear of the change before the display moves, so they get the old shown fraction with
    // the new target.
    if (auto target = view.Get()) target->NewChangeStarted(_displayValue, _value);
  }
  if (_sizeAnim) {
    StopRoutine(_sizeAnim);
    _sizeAnim = {};
    // A stopped routine never reaches its own last line, so the flag is cleared here.
    _animating = false;
  }
  if (AnimateBar && Host::Current() != nullptr && HasOwner() && Owner().ActiveInHierarchy()) {
    _sizeAnim = StartRoutine(AnimateSize(_displayValue, _value));
  } else {
    // Forced, so that views refusing intermediate updates still show the final fraction.
    SetDisplayValue(_value, true);
  }
}

void ProgressBarPro::OnDisable() {
  // Routines end with the object's activation: show the target rather than a frozen midpoint.
  if (!_animating) return;
  StopRoutine(_sizeAnim);
  _sizeAnim = {};
  _animating = false;
  SetDisplayValue(_value, true);
}

void ProgressBarPro::SetDisplayValue(float value, bool forceUpdate) {
  _displayValue = value;
  for (const auto& view : _views) {
    auto target = view.Get();
    if (!target) continue;
    if (forceUpdate || target->CanUpdateView(_displayValue, _value)) {
      target->UpdateView(_displayValue, _value);
    }
  }
}

Routine ProgressBarPro::AnimateSize(float from, float to) {
  _animating = true;
  // Both kinds come down to a linear run of a duration: a fixed one, or the distance at a speed.
  float duration = _animTime;
  if (_animationType == AnimationType::ChangeSpeed) {
    // From 0.2 to 0.7 at a speed of 0.5 takes 0.5 / 0.5 = 1 second. A speed of zero gives duration
    // 0, which ends the loop on its first pass.
    duration = _animTime > 0.0f ? std::fabs(to - from) / _animTime : 0.0f;
  }
  float elapsed = 0.0f;
  for (;;) {
    const float progress = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    // The last step uses the target itself, so no rounding error of the interpolation remains.
    SetDisplayValue(progress >= 1.0f ? to : from + (to - from) * progress, false);
    if (progress >= 1.0f) break;
    co_yield {};
    elapsed += Time::DeltaTime();
  }
  _animating = false;
}

void BarViewSizeImageFill::UpdateView(float currentValue, float /*targetValue*/) {
  if (auto image = Image.Get()) image->SetFillAmount(currentValue);
}

void BarViewValueText::SetMaxValue(int32_t maxValue) {
  _maxValue = maxValue;
  WriteText();
}

void BarViewValueText::UpdateView(float currentValue, float /*targetValue*/) {
  _shown = currentValue;
  WriteText();
}

void BarViewValueText::WriteText() {
  auto text = Text.Get();
  if (!text) return;
  // Rounds halves away from zero: 0.5 of a maximum of 5 is 2.5 and shows 3.
  text->SetText(
      std::to_string(TruncateToInt32(std::round(static_cast<double>(_shown) * _maxValue))));
}

}  // namespace game
