#pragma once

// Bindings that write a view-model value into a UI text through a composite format (two of them
// shorten or flag a text wider than a rectangle), that fade a canvas group (and make it ignore
// input) from a truth value, that count seconds down as a localized duration, and that push a
// command on a screen touch or drag or on an animation event. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/format.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/command_binding.h"
#include "core/views/single_binding.h"
#include "game/views/common/bindings/activity_bindings.h"
#include "game/views/common/input/input_service.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/text.h"
#include "platform/engine/text_generator.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace game {

// The text := Format applied to the value; nothing without a receiver. A malformed Format is
// FormatException, the text unchanged.
template <class T>
class TextBinding : public PropertyChangeBinding<T> {
 public:
  platform::engine::ObjectRef<platform::engine::Text> TextReceiver;
  std::string Format = "{0}";

  ENGINE_COMPONENT(TextBinding, core::SingleBinding, EF(TextReceiver), EF(Format));

 protected:
  virtual void OnChange() {
    auto text = TextReceiver.Get();
    if (!Property || !text) return;
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      // An absent text formats as an empty one.
      text->SetText(
          base::Format(base::RuntimeFormat(Format), Property->Value().value_or(std::string())));
    } else {
      text->SetText(base::Format(base::RuntimeFormat(Format), Property->Value()));
    }
  }

  using PropertyChangeBinding<T>::Property;
};

class DoubleToTextBinding final : public TextBinding<double> {
 public:
  ENGINE_COMPONENT(DoubleToTextBinding, TextBinding);
};

class FloatToTextBinding final : public TextBinding<float> {
 public:
  ENGINE_COMPONENT(FloatToTextBinding, TextBinding);
};

class IntToTextBinding final : public TextBinding<int32_t> {
 public:
  ENGINE_COMPONENT(IntToTextBinding, TextBinding);
};

class StringToTextBinding final : public TextBinding<std::optional<std::string>> {
 public:
  ENGINE_COMPONENT(StringToTextBinding, TextBinding);
};

// Shortens the formatted text (line breaks as blanks) with "..." until it is narrower than
// threshold's rectangle. Characters are UTF-16 units; a surrogate pair is never cut. Without a
// receiver or a threshold a change is NullReferenceException.
class StringToTextEllipsisBinding final : public TextBinding<std::optional<std::string>> {
 public:
  static constexpr std::string_view Ellipsis = "...";

  platform::engine::ObjectRef<platform::engine::RectTransform> threshold;

  ENGINE_COMPONENT(StringToTextEllipsisBinding, TextBinding, EF(threshold));

 protected:
  void OnChange() override;

 private:
  // Whether `text` is at least as wide as the threshold.
  bool IsTextBounds(std::u16string_view text) const;
  std::u16string GenerateText();

  std::u16string _text;
  platform::engine::TextGenerator _textGenerator;
  platform::engine::TextGenerationSettings _textSettings;
  float _thresholdWidth = 0.0f;
};

// Writes the text (line breaks as blanks, Format unused) and shows `ellipsis` while the text is
// wider than threshold's rectangle. Without a receiver, an ellipsis or a threshold a change is
// NullReferenceException.
class TextEllipsisBinding final : public TextBinding<std::optional<std::string>> {
 public:
  platform::engine::ObjectRef<platform::engine::GameObject> ellipsis;
  platform::engine::ObjectRef<platform::engine::RectTransform> threshold;

  ENGINE_COMPONENT(TextEllipsisBinding, TextBinding, EF(ellipsis), EF(threshold));

 protected:
  void OnChange() override;
};

// Alpha 1 for true, else Transparency; with DisableInteractions the group's interactable and
// blocks-raycasts flags follow the value. Without a group every change is
// NullReferenceException.
template <class T>
class TransparencyBinding : public PropertyChangeBinding<T> {
 public:
  platform::engine::ObjectRef<platform::engine::CanvasGroup> ActivityTarget;
  bool DisableInteractions = true;
  float Transparency = 1.0f;

  ENGINE_COMPONENT(TransparencyBinding, core::SingleBinding, EF(ActivityTarget),
                   EF(DisableInteractions), EF(Transparency));

 protected:
  void SetValue(bool value) {
    auto group = ActivityTarget.Get();
    if (!group) ThrowMissingTransparencyGroup(*this);
    group->Alpha = value ? 1.0f : Transparency;
    if (!DisableInteractions) return;
    group->Interactable = value;
    group->BlocksRaycasts = value;
  }

  using PropertyChangeBinding<T>::Property;

 private:
  [[noreturn]] static void ThrowMissingTransparencyGroup(const platform::engine::Component& self);
};

class BoolTransparencyBinding final : public TransparencyBinding<bool> {
 public:
  bool Invert = false;

  ENGINE_COMPONENT(BoolTransparencyBinding, TransparencyBinding, EF(Invert));

 protected:
  void OnChange() override { SetValue(Property->Value() != Invert); }
};

class IntTransparencyBinding final : public TransparencyBinding<int32_t> {
 public:
  game::CompareTypes CompareTypes = game::CompareTypes::Boolean;
  int32_t Reference = 0;

  ENGINE_COMPONENT(IntTransparencyBinding, TransparencyBinding, EF(CompareTypes), EF(Reference));

 protected:
  void OnChange() override;
};

class NullableTransparencyBinding final : public TransparencyBinding<std::optional<int32_t>> {
 public:
  ENGINE_COMPONENT(NullableTransparencyBinding, TransparencyBinding);

 protected:
  void OnChange() override { SetValue(Property->Value().has_value()); }
};

// Counts the member's seconds down by the frame time and shows the rest as a localized duration;
// empty once it has run out. Without a text the frame step does nothing (one warning).
class TimerBinding final : public PropertyChangeBinding<double> {
 public:
  platform::engine::ObjectRef<platform::engine::Text> TextReceiver;
  core::DateFormatSize FormatSize = core::DateFormatSize::Two;
  bool AppendBool = false;

  ENGINE_COMPONENT(TimerBinding, SingleBinding, EF(TextReceiver), EF(FormatSize), EF(AppendBool));

 protected:
  void GetServices(core::Services& services) override;
  void UnbindMembers() override;
  void OnChange() override;
  void OnUpdate() override;

 private:
  core::Dep<core::ILocalization> _localization;
  double _timeInSecond = 0.0;
  bool _warnedNoText = false;
};

// Pushes the command when a press begins and each time a held pointer has moved 10 pixels from
// its latest start. Without an input service the frame step does nothing (one warning).
class OnScreenInteractionBinding final : public core::CommandBinding<> {
 public:
  static constexpr float DragPushDistance = 10.0f;

  ENGINE_COMPONENT(OnScreenInteractionBinding, SingleBinding);

 protected:
  void GetServices(core::Services& services) override;
  void OnEnabled() override { _startHoldPosition.reset(); }
  void OnUpdate() override;

 private:
  core::Dep<IInputService> _inputService;
  std::optional<platform::engine::Vector3> _startHoldPosition;
  bool _warnedNoInput = false;
};

// Pushes the command when an animation event calls OnEvent.
class AnimationEventBinding final : public core::CommandBinding<> {
 public:
  void OnEvent() { InvokeCommand(); }

  ENGINE_COMPONENT(AnimationEventBinding, SingleBinding, EM(OnEvent));
};

}  // namespace game
