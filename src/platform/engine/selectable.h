#pragma once

// The UI controls that take input, as plain state: buttons, sliders and input fields, over a
// common base that says whether the control takes input now. The events are raised on the main
// thread, by the control's own operations (a test or the headless client's script plays the
// pointer).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/screen_text.h"

namespace platform::engine {

class Selectable : public Component {
 public:
  bool Interactable = true;

  // Interactable, enabled on an active object, every canvas group above interactable (up to one
  // that ignores its parents), and the nearest UI input receiver above enabled.
  bool TakesInput() const;

  ENGINE_COMPONENT(Selectable, Component, EF(Interactable));
};

class Button final : public Selectable, public IScreenText, public IPointerClickHandler {
 public:
  ObjectRef<Graphic> TargetGraphic;
  base::MulticastEvent<> Clicked;

  // A click as the pointer gives it: Clicked, only when the button takes input; answers whether
  // it was raised.
  bool Click();
  // A pointer click on the button's object (PointerEvents): Click().
  void OnPointerClick(const PointerEventData& /*eventData*/) override { Click(); }
  // The first text in the button's subtree, or empty.
  std::string Label() const;

  // `button Claim "Claim" input` (or no-input).
  std::string ScreenTextLine() const override;

  ENGINE_COMPONENT(Button, Selectable, EF(TargetGraphic));
};

class Slider final : public Selectable, public IScreenText {
 public:
  // Called with the new value each time the value changes (also when set by code).
  base::MulticastEvent<float> ValueChanged;

  float MinValue() const { return _minValue; }
  float MaxValue() const { return _maxValue; }
  // A range whose maximum is below its minimum takes the minimum for both; the value is clamped
  // again.
  void SetRange(float minValue, float maxValue);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool wholeNumbers);
  float Value() const { return _value; }
  // Clamped (and rounded for whole numbers); ValueChanged only when the result differs.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  // `slider Volume 0.5 [0..1]`.
  std::string ScreenTextLine() const override;

  float _minValue = 0.0f;
  float _maxValue = 1.0f;
  bool _wholeNumbers = false;
  float _value = 0.0f;
  ENGINE_COMPONENT(Slider, Selectable, EFN("MinValue", _minValue), EFN("MaxValue", _maxValue),
                   EFN("WholeNumbers", _wholeNumbers), EFN("Value", _value));

 private:
  float Constrained(float value) const;
  void Apply(float value, bool notify);
};

class InputField final : public Selectable, public IScreenText {
 public:
  // Called with the new text (UTF-8) each time it changes.
  base::MulticastEvent<const std::string&> ValueChanged;

  // Checks one typed UTF-16 unit: the text so far, the insert position (in UTF-16 units) and the
  // unit; answers the unit to insert, or 0 to drop it.
  using CharValidator =
      std::function<char16_t(const std::string& text, int index, char16_t addedChar)>;

  const std::string& GetText() const { return _text; }
  void SetText(std::string text);
  // Appends a per-character validator after those already set.
  void AddValidator(CharValidator validator) { _validators.push_back(std::move(validator)); }
  // The player types `utf8` at the end: each UTF-16 unit goes through every validator (each given
  // the original unit, the last answer wins), then the text is set once (ValueChanged on a
  // change). A lone surrogate left in the result is stored as "?". Only while the field takes
  // input; answers whether it did.
  bool Type(std::string_view utf8);
  void SetTextWithoutNotify(std::string text) { _text = std::move(text); }
  bool IsFocused() const { return _focused; }
  // Focus only while the field takes input.
  void ActivateInputField();
  void DeactivateInputField() { _focused = false; }

  // `input Name "Bob" focused` (or unfocused).
  std::string ScreenTextLine() const override;

  std::string _text;
  ENGINE_COMPONENT(InputField, Selectable, EFN("Text", _text));

 protected:
  void OnDisable() override { _focused = false; }

 private:
  bool _focused = false;
  std::vector<CharValidator> _validators;
};

enum class AspectMode : int32_t {
  None = 0,
  WidthControlsHeight = 1,
  HeightControlsWidth = 2,
  FitInParent = 3,
  EnvelopeParent = 4
};

// Keeps its layout rectangle at an aspect ratio; the layout itself is not modelled.
class AspectRatioFitter final : public Component {
 public:
  AspectMode Mode = AspectMode::None;
  float AspectRatio = 1.0f;

  ENGINE_COMPONENT(AspectRatioFitter, Component, EFN("AspectMode", Mode), EF(AspectRatio));
};

}  // namespace platform::engine
