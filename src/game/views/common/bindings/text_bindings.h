#pragma once

// Bindings that write a view-model value into a UI text through a composite format, and that fade
// a canvas group (and make it ignore input) from a truth value. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "base/format.h"
#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/single_binding.h"
#include "game/views/common/bindings/activity_bindings.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/text.h"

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

}  // namespace game
