#pragma once

// Bindings that show a value against a maximum: on a slider (the integer one also pushes the
// player's moves back), on a radial image that changes colour as it fills, and on a ProgressBarPro.
// Main thread only.

#include <memory>

#include "base/event_handlers.h"
#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "core/views/single_binding.h"
#include "game/view_models/common/slider_info.h"
#include "game/views/common/bindings/progress_bar_pro.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"
#include "platform/engine/selectable.h"
#include "platform/engine/vector.h"

namespace game {

// Display only: the maximum, then the value, whenever either changes.
class SliderBinding final : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<platform::engine::Slider> Slider;
  core::BindingPath ValuePath;
  core::BindingPath MaxValuePath;

  ENGINE_COMPONENT(SliderBinding, Binding, EF(Slider), EF(ValuePath), EF(MaxValuePath));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;

 private:
  void OnValueChange();

  std::shared_ptr<core::ViewProperty<double>> _valueProperty;
  std::shared_ptr<core::ViewProperty<double>> _maxValueProperty;
};

// Shows an integer value against its maximum and pushes the slider's moves, truncated, when they
// differ from the value.
class IntSliderBinding final : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<platform::engine::Slider> Slider;
  bool ResetOnDisable = false;
  core::BindingPath ValuePath;
  core::BindingPath MaxValuePath;

  ENGINE_COMPONENT(IntSliderBinding, Binding, EF(Slider), EF(ResetOnDisable), EF(ValuePath),
                   EF(MaxValuePath));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;
  void OnDisabled() override;

 private:
  void OnValueChange();
  void OnChangedFromView(float value);

  std::shared_ptr<core::ViewProperty<int32_t>> _valueProperty;
  std::shared_ptr<core::ViewProperty<int32_t>> _maxValueProperty;
  // The slider listened to and the listener's id, for the unbind.
  platform::engine::ObjectRef<platform::engine::Slider> _listenedSlider;
  base::HandlerId _sliderListener{};
};

// A radial fill of Current / Max, coloured from StartColor to EndColor by Current.
class CircleSliderBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<platform::engine::Image> Image;
  platform::engine::Color StartColor{0.0f, 1.0f, 0.0f, 1.0f};
  platform::engine::Color EndColor{1.0f, 0.0f, 0.0f, 1.0f};
  core::BindingPath ValuePath;

  ENGINE_COMPONENT(CircleSliderBinding, SingleBinding, EF(Image), EF(StartColor), EF(EndColor),
                   EF(ValuePath));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _valueProperty = nullptr; }
  void OnStarting() override;

 private:
  void OnValueChange();

  std::shared_ptr<core::ViewProperty<SliderInfo>> _valueProperty;
};

// Sets a ProgressBarPro from a value and a maximum; a SelfAnimated bar instead fills from 0.1 s
// to full in `max` seconds after each enabling.
class ProgressBarBinding final : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<ProgressBarPro> Slider;
  bool SelfAnimated = false;
  core::BindingPath ValuePath;
  core::BindingPath MaxValuePath;

  ENGINE_COMPONENT(ProgressBarBinding, Binding, EF(Slider), EF(SelfAnimated), EF(ValuePath),
                   EF(MaxValuePath));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;
  void OnEnabled() override;
  void OnUpdate() override;

 private:
  void OnSetValue();

  std::shared_ptr<core::ViewProperty<double>> _valueProperty;
  std::shared_ptr<core::ViewProperty<double>> _maxValueProperty;
  float _progressTime = 0.1f;
  bool _warnedNoBar = false;
};

// Hands a double maximum, truncated, to a bar's value text.
class BarMaxValueBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<BarViewValueText> BarValueText;

  ENGINE_COMPONENT(BarMaxValueBinding, SingleBinding, EF(BarValueText));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _maxValue = nullptr; }

 private:
  void Handler();

  std::shared_ptr<core::ViewProperty<double>> _maxValue;
};

}  // namespace game
