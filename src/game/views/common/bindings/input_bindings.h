#pragma once

// Text input bindings in both directions: the property's value is written into the input field,
// and the field's changes are pushed to the property (as text, as an integer, or as a chat line
// that refuses emoji). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/view_models/property.h"
#include "core/views/single_binding.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/selectable.h"

namespace game {

template <class T>
class InputTextBinding : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  // Listed in the field lists of the concrete bindings.
  platform::engine::ObjectRef<platform::engine::InputField> InputReceiver;

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override {
    Property = pathwalker.FindProperty<T>(&Path);
    subscriber.Subscribe(Property, [this] { OnChange(); });
  }
  void UnbindMembers() override { Property = nullptr; }

  // Listens to the field's changes; the listener holds the binding weakly.
  void OnStarting() override {
    auto field = InputReceiver.Get();
    if (!field) return;
    std::weak_ptr<Component> self = weak_from_this();
    field->ValueChanged.Subscribe([self](const std::string& text) {
      if (auto binding = std::static_pointer_cast<InputTextBinding>(self.lock())) {
        binding->OnChange(text);
      }
    });
  }

  // The field's text changed.
  virtual void OnChange(const std::string& text) = 0;

  // The property changed: the field shows the value's text, without raising its change.
  void OnChange() {
    auto field = InputReceiver.Get();
    if (!Property || !field) return;
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      field->SetTextWithoutNotify(Property->Value().value_or(""));
    } else {
      field->SetTextWithoutNotify(std::to_string(Property->Value()));
    }
  }

  std::shared_ptr<core::ViewProperty<T>> Property;
};

class StringInputBinding : public InputTextBinding<std::optional<std::string>> {
 public:
  ENGINE_COMPONENT(StringInputBinding, SingleBinding, EF(InputReceiver));

 protected:
  void OnChange(const std::string& text) override;
};

// Pushes what reads as a decimal 32-bit integer (white space around it and a sign allowed);
// anything else, an empty text included, pushes nothing.
class IntInputBinding final : public InputTextBinding<int32_t> {
 public:
  ENGINE_COMPONENT(IntInputBinding, SingleBinding, EF(InputReceiver));

 protected:
  void OnChange(const std::string& text) override;
};

// Pushes the field's text without writing the field, and turns every emoji unit typed into "?".
class ChatInputBinding final : public StringInputBinding {
 public:
  // Per typed UTF-16 unit: a decimal digit, "#" and "*" pass; a unit of the emoji set becomes
  // "?"; any other unit passes.
  static char16_t OnValidateInput(const std::string& text, int index, char16_t addedChar);
  // Whether the unit belongs to the emoji set (keycap digits, "#" and "*" included).
  static bool IsBlockedUnit(char16_t unit);
  // The number of distinct units in the emoji set.
  static int BlockedUnitCount();

  ENGINE_COMPONENT(ChatInputBinding, StringInputBinding);

 protected:
  void OnStarting() override;
  void OnChange(const std::string& text) override;
};

}  // namespace game
