#pragma once

// Bindings that turn input on their object (clicks, presses, trigger volumes, a colour picker)
// into view-model command calls, and one that turns an integer property into a colour. Main thread,
// but for the long-press timer's callback.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/view_models/command.h"
#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "core/views/command_binding.h"
#include "core/views/single_binding.h"
#include "game/views/common/bindings/color_picker.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/routines.h"
#include "platform/engine/selectable.h"

namespace game {

// Calls the command on each click; with LimitClickFrequency at most once per MinClickInterval
// seconds of game time.
class OnClickBinding final : public core::CommandBinding<>,
                             public platform::engine::IPointerClickHandler {
 public:
  bool LimitClickFrequency = false;
  float MinClickInterval = 0.5f;

  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(OnClickBinding, SingleBinding, EF(LimitClickFrequency), EF(MinClickInterval));

 protected:
  void OnEnabled() override { _clickAllowed = true; }

 private:
  platform::engine::Routine AllowClickAfterInterval();

  bool _clickAllowed = true;
};

// Calls the command on a click within DurationBetweenClicks of the previous one.
class OnDoubleClickBinding final : public core::CommandBinding<>,
                                   public platform::engine::IPointerClickHandler {
 public:
  float DurationBetweenClicks = 0.3f;

  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(OnDoubleClickBinding, SingleBinding, EF(DurationBetweenClicks));

 private:
  float _doubleTapTimeD = 0.0f;
  bool _hadClick = false;  // a first click has no previous one to pair with
};

// Calls the command on a click, then focuses the input field.
class OnInputFocusBinding final : public core::CommandBinding<>,
                                  public platform::engine::IPointerClickHandler {
 public:
  platform::engine::ObjectRef<platform::engine::InputField> Input;

  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(OnInputFocusBinding, SingleBinding, EF(Input));
};

// Calls the command once a press has been held LongPressDuration seconds. The timer's callback,
// on a pool thread, holds only the command captured at the press; a release or a new press
// disposes the kept timer.
class OnLongTouchBinding final : public core::CommandBinding<>,
                                 public platform::engine::IPointerDownHandler,
                                 public platform::engine::IPointerUpHandler {
 public:
  float LongPressDuration = 0.9f;

  void OnPointerDown(const platform::engine::PointerEventData& eventData) override;
  void OnPointerUp(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(OnLongTouchBinding, SingleBinding, EF(LongPressDuration));

 protected:
  void GetServices(core::Services& services) override;

 private:
  void DisposeTimer();

  std::shared_ptr<core::ITimer> _timer;
  core::Dep<core::ITimerFactory> _timerFactory;
};

// Calls the command when a collider whose object has a component of the registered type
// TriggeredType enters (OnEnter) or leaves (OnExit) the object's trigger volume.
class TriggerCommandBinding final : public core::CommandBinding<>,
                                    public platform::engine::ITriggerHandler {
 public:
  bool OnEnter = true;
  bool OnExit = true;
  std::string TriggeredType;

  void OnTriggerEnter(platform::engine::Collider& other) override;
  void OnTriggerExit(platform::engine::Collider& other) override;

  ENGINE_COMPONENT(TriggerCommandBinding, SingleBinding, EF(OnEnter), EF(OnExit),
                   EF(TriggeredType));

 private:
  bool IsTriggeredBy(const platform::engine::Collider& other) const;
};

// Calls the command with the picked colour packed as ARGB bytes.
class OnColorChangeCommandBinding final : public core::CommandBinding<int32_t> {
 public:
  platform::engine::ObjectRef<ColorPicker> Picker;

  // The picker's channels as one integer: alpha << 24 | red << 16 | green << 8 | blue.
  static int32_t PackColor(float red, float green, float blue, float alpha);

  ENGINE_COMPONENT(OnColorChangeCommandBinding, SingleBinding, EF(Picker));

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::engine::ObjectRef<ColorPicker> _listenedPicker;
  base::HandlerId _pickerListener{};
};

// Calls the command at Path with the current value of the property at PropertyPath.
template <class T>
class PropertyArgumentCommandBinding : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  core::BindingPath Path;
  core::BindingPath PropertyPath;

  void InvokeCommand() {
    if (_command && _property) _command->Push(_property->Value());
  }

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override {
    registrator.Register(&Path);
    registrator.Register(&PropertyPath);
  }
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& /*subscriber*/) override {
    _command = pathwalker.FindCommand<T>(&Path);
    _property = pathwalker.FindProperty<T>(&PropertyPath);
  }
  void UnbindMembers() override {
    _command = nullptr;
    _property = nullptr;
  }

 private:
  std::shared_ptr<core::ViewCommand<T>> _command;
  std::shared_ptr<core::ViewProperty<T>> _property;
};

class IntPropertyOnClickBinding final : public PropertyArgumentCommandBinding<int32_t>,
                                        public platform::engine::IPointerClickHandler {
 public:
  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(IntPropertyOnClickBinding, Binding, EF(Path), EF(PropertyPath));
};

// Colours the graphic from the integer read as packed ARGB bytes.
class IntToColorBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<platform::engine::Graphic> ColorReciever;

  static platform::engine::Color UnpackColor(int32_t value);

  ENGINE_COMPONENT(IntToColorBinding, SingleBinding, EF(ColorReciever));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { Property = nullptr; }

  std::shared_ptr<core::ViewProperty<int32_t>> Property;

 private:
  void OnChange();
};

}  // namespace game
