#pragma once

// A progress bar that shows a fraction in [0, 1] through a list of views, either at once or by a
// size animation towards the target. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"
#include "platform/engine/routines.h"
#include "platform/engine/text.h"
#include "platform/engine/vector.h"

namespace game {

// One way of showing the bar's fraction.
class ProgressBarProView : public platform::engine::Component {
 public:
  // A new target was set while `currentValue` is shown.
  virtual void NewChangeStarted(float /*currentValue*/, float /*targetValue*/) {}
  virtual void SetBarColor(platform::engine::Color /*color*/) {}
  // Whether an unforced display change reaches UpdateView.
  virtual bool CanUpdateView(float /*currentValue*/, float /*targetValue*/) { return true; }
  virtual void UpdateView(float currentValue, float targetValue) = 0;

  ENGINE_COMPONENT(ProgressBarProView, Component);
};

enum class AnimationType : int32_t { FixedTimeForChange = 0, ChangeSpeed = 1 };

class ProgressBarPro final : public platform::engine::Component {
 public:
  // The fraction value / maxValue: 0 for a maximum of zero (within 0.001), 1 from the maximum on.
  void SetValue(float value, float maxValue);
  // Nothing when within 0.001 of the target; otherwise the clamped fraction becomes the target,
  // the views hear of the change, and the bar animates there (AnimateBar, on an active object) or
  // shows it at once.
  void SetValue(float percentage);

  float Value() const { return _value; }
  float DisplayValue() const { return _displayValue; }
  bool IsAnimating() const { return _animating; }

  float _value = 0.0f;
  float _displayValue = 0.0f;
  bool AnimateBar = true;
  // FixedTimeForChange: every change takes _animTime seconds; ChangeSpeed: the shown fraction
  // moves by _animTime per second.
  AnimationType _animationType = AnimationType::FixedTimeForChange;
  float _animTime = 0.5f;
  std::vector<platform::engine::ObjectRef<ProgressBarProView>> _views;

  ENGINE_COMPONENT(ProgressBarPro, Component, EF(_value), EF(_displayValue), EF(AnimateBar),
                   EF(_animationType), EF(_animTime), EF(_views));

 protected:
  void OnDisable() override;

 private:
  void SetDisplayValue(float value, bool forceUpdate);
  platform::engine::Routine AnimateSize(float from, float to);

  platform::engine::RoutineHandle _sizeAnim;
  bool _animating = false;
};

// The fill of an image follows the shown fraction.
class BarViewSizeImageFill final : public ProgressBarProView {
 public:
  platform::engine::ObjectRef<platform::engine::Image> Image;

  void UpdateView(float currentValue, float targetValue) override;

  ENGINE_COMPONENT(BarViewSizeImageFill, ProgressBarProView, EF(Image));
};

// The shown fraction times its maximum, as a whole number.
class BarViewValueText final : public ProgressBarProView {
 public:
  platform::engine::ObjectRef<platform::engine::Text> Text;

  // Rewrites the text for the fraction shown last.
  void SetMaxValue(int32_t maxValue);
  void UpdateView(float currentValue, float targetValue) override;

  int32_t _maxValue = 100;
  ENGINE_COMPONENT(BarViewValueText, ProgressBarProView, EF(Text), EF(_maxValue));

 private:
  void WriteText();

  float _shown = 0.0f;
};

}  // namespace game
