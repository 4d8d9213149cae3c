/*
 * Connects view-model properties to sliders, a radial image and progress bars. Bind looks up the
 * properties and subscribes one handler to them; the handler reads the current values afresh and
 * writes the widget, so it doesn't matter which property changed. IntSliderBinding also carries
 * the slider's moves back to its property. ProgressBarBinding can run on its own clock, advanced
 * in OnUpdate, in place of the bound value. UnbindMembers drops the properties, after which the
 * handlers return early.
 */
#include "game/views/common/bindings/slider_bindings.h"

#include <algorithm>
#include <cmath>

#include "game/models/common/extensions/checked_conversion.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"

namespace game {

using platform::engine::Color;

namespace {

// Does not limit t, so the caller keeps it within [0, 1].
Color LerpSliderColor(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void SliderBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  registrator.Register(&ValuePath);
  registrator.Register(&MaxValuePath);
}

void SliderBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _valueProperty = pathwalker.FindProperty<double>(&ValuePath);
  _maxValueProperty = pathwalker.FindProperty<double>(&MaxValuePath);
  subscriber.Subscribe(_valueProperty, [this] { OnValueChange(); });
  subscriber.Subscribe(_maxValueProperty, [this] { OnValueChange(); });
}

void SliderBinding::UnbindMembers() {
  _valueProperty = nullptr;
  _maxValueProperty = nullptr;
}

void SliderBinding::OnValueChange() {
  if (!_valueProperty || !_maxValueProperty) return;
  auto slider = Slider.Get();
  if (!slider) return;
  // The range goes first, so the value is set against the new maximum rather than the old one. The
  // minimum stays as the slider has it.
  slider->SetRange(slider->MinValue(), static_cast<float>(_maxValueProperty->Value()));
  slider->SetValue(static_cast<float>(_valueProperty->Value()));
}

void IntSliderBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  registrator.Register(&ValuePath);
  registrator.Register(&MaxValuePath);
}

void IntSliderBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _valueProperty = pathwalker.FindProperty<int32_t>(&ValuePath);
  _maxValueProperty = pathwalker.FindProperty<int32_t>(&MaxValuePath);
  subscriber.Subscribe(_valueProperty, [this] { OnValueChange(); });
  subscriber.Subscribe(_maxValueProperty, [this] { OnValueChange(); });
  if (auto slider = Slider.Get()) {
    // The slider may outlive the binding: the listener holds it weakly.
    std::weak_ptr<Component> self = weak_from_this();
    // The handler id is kept because UnbindMembers needs it to remove the listener; otherwise each
    // new Bind would add another one.
    _sliderListener = slider->ValueChanged.Subscribe([self](float value) {
      if (auto binding = std::static_pointer_cast<IntSliderBinding>(self.lock())) {
        binding->OnChangedFromView(value);
      }
    });
    // Slider is a public field and may point elsewhere by the time of the unbind, while the id
    // belongs to this slider's event.
    _listenedSlider = slider;
  }
}

void IntSliderBinding::UnbindMembers() {
  // Uses the remembered slider, not the current one, and must run before the reference is reset.
  if (auto slider = _listenedSlider.Get()) slider->ValueChanged.Unsubscribe(_sliderListener);
  _listenedSlider.Reset();
  _valueProperty = nullptr;
  _maxValueProperty = nullptr;
}

void IntSliderBinding::OnDisabled() {
  if (!ResetOnDisable) return;
  if (auto slider = Slider.Get()) slider->SetValue(0.0f);
}

void IntSliderBinding::OnValueChange() {
  if (!_valueProperty || !_maxValueProperty) return;
  auto slider = Slider.Get();
  if (!slider) return;
  slider->SetRange(slider->MinValue(), static_cast<float>(_maxValueProperty->Value()));
  slider->SetValue(static_cast<float>(_valueProperty->Value()));
}

void IntSliderBinding::OnChangedFromView(float value) {
  if (!_valueProperty) return;
  const int32_t whole = TruncateToInt32(value);
  // Truncation comes before the comparison: a move to 3.8 gives 3 and pushes nothing when the
  // property already holds 3. The same test stops an echo when the slider reports a value that
  // OnValueChange has just written.
  if (whole != _valueProperty->Value()) _valueProperty->Push(whole);
}

void CircleSliderBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  registrator.Register(&ValuePath);
}

void CircleSliderBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _valueProperty = pathwalker.FindProperty<SliderInfo>(&ValuePath);
  subscriber.Subscribe(_valueProperty, [this] { OnValueChange(); });
}

// Radial360 makes the fill amount a share of a full turn, so OnValueChange has only the amount and
// the colour to set.
void CircleSliderBinding::OnStarting() {
  auto image = Image.Get();
  if (!image) return;
  image->Type = platform::engine::ImageType::Filled;
  image->Method = platform::engine::FillMethod::Radial360;
  image->FillOrigin = 0;
}

void CircleSliderBinding::OnValueChange() {
  auto image = Image.Get();
  if (!_valueProperty || !image) return;
  const SliderInfo& info = _valueProperty->Value();
  // Current 1 of Max 4 gives 0.25.
  const float fill = static_cast<float>(info.Current) / static_cast<float>(info.Max);
  // A zero maximum fills nothing rather than dividing by it.
  image->SetFillAmount(std::isfinite(fill) ? fill : 0.0f);
  const float t = std::clamp(static_cast<float>(info.Current), 0.0f, 1.0f);
  image->GraphicColor = LerpSliderColor(StartColor, EndColor, t);
}

void ProgressBarBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  registrator.Register(&ValuePath);
  registrator.Register(&MaxValuePath);
}

void ProgressBarBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _valueProperty = pathwalker.FindProperty<double>(&ValuePath);
  _maxValueProperty = pathwalker.FindProperty<double>(&MaxValuePath);
  subscriber.Subscribe(_valueProperty, [this] { OnSetValue(); });
  subscriber.Subscribe(_maxValueProperty, [this] { OnSetValue(); });
}

void ProgressBarBinding::UnbindMembers() {
  _valueProperty = nullptr;
  _maxValueProperty = nullptr;
}

void ProgressBarBinding::OnEnabled() {
  auto bar = Slider.Get();
  if (bar && _valueProperty && _maxValueProperty) {
    bar->SetValue(static_cast<float>(_valueProperty->Value()),
                  static_cast<float>(_maxValueProperty->Value()));
  }
  // OnUpdate moves a self-animated bar in small steps itself. With AnimateBar left on, each step
  // would stop and restart the routine in ProgressBarPro.
  if (SelfAnimated && bar) bar->AnimateBar = false;
  _progressTime = 0.1f;
}

// For a self-animated bar a property change only rescales the clock: at 2 seconds, a maximum going
// from 4 to 8 takes the bar from 0.5 to 0.25. Otherwise the bound value is used, with 0 standing
// in for a missing property.
void ProgressBarBinding::OnSetValue() {
  auto bar = Slider.Get();
  if (!bar || !_maxValueProperty) return;
  const float value = SelfAnimated
                          ? _progressTime
                          : static_cast<float>(_valueProperty ? _valueProperty->Value() : 0.0);
  bar->SetValue(value, static_cast<float>(_maxValueProperty->Value()));
}

void ProgressBarBinding::OnUpdate() {
  if (!_maxValueProperty || !SelfAnimated) return;
  auto bar = Slider.Get();
  if (!bar) {
    // Warns once per binding, since this runs on every update.
    if (!_warnedNoBar) {
      _warnedNoBar = true;
      platform::engine::Console::Warning("ProgressBarBinding: Slider is missing", *this);
    }
    return;
  }
  const auto max = static_cast<float>(_maxValueProperty->Value());
  // Holds the clock at the maximum: with a maximum of 5, a clock of 5.02 returns to 5 and the bar
  // shows 1. Later updates repeat that fraction, which ProgressBarPro::SetValue ignores as
  // unchanged.
  _progressTime = std::min(_progressTime, max);
  bar->SetValue(_progressTime, max);
  // Advanced after the bar is set, so the first update after enabling shows the starting time.
  _progressTime += platform::engine::Time::DeltaTime();
}

void BarMaxValueBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _maxValue = pathwalker.FindProperty<double>(&Path);
  subscriber.Subscribe(_maxValue, [this] { Handler(); });
}

void BarMaxValueBinding::Handler() {
  auto text = BarValueText.Get();
  if (!_maxValue || !text) return;
  // A maximum of 99.9 is handed over as 99. The text is rewritten at once for the fraction shown
  // last: 0.5 of 99 is 49.5, shown as 50.
  text->SetMaxValue(TruncateToInt32(_maxValue->Value()));
}

}  // namespace game
