/*
 * Turns view-model values and frame time into text, visibility, alpha and commands. The OnChange
 * methods recompute from the property's current value, while the timer and the screen interaction
 * work in OnUpdate and keep state between frames. In StringToTextEllipsisBinding, OnChange must
 * store the text, generator, settings and width first, because IsTextBounds and GenerateText read
 * them. A missing object reference throws in the ellipsis bindings; the frame steps warn once and
 * return.
 */
#include "game/views/common/bindings/text_bindings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/exceptions.h"
#include "base/utf16.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace game {

namespace {

std::string LineBreaksAsBlanks(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

bool IsEllipsisLeadingSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

template <class T>
T& RequiredEllipsisPart(const platform::engine::ObjectRef<T>& ref, const char* name) {
  auto* part = ref.Get().get();
  if (!part) throw base::NullReferenceException(std::string(name) + " is missing");
  return *part;
}

}  // namespace

void StringToTextEllipsisBinding::OnChange() {
  if (!Property) return;
  auto& text = RequiredEllipsisPart(TextReceiver, "TextReceiver");
  auto& rect = RequiredEllipsisPart(threshold, "threshold");
  _text = base::ToUtf16(LineBreaksAsBlanks(
      base::Format(base::RuntimeFormat(Format), Property->Value().value_or(std::string()))));
  _textGenerator = platform::engine::TextGenerator();
  const auto size = rect.GetRect().Size();
  _thresholdWidth = size.x;
  _textSettings = platform::engine::TextGenerator::GetGenerationSettings(text, size);
  if (IsTextBounds(_text)) _text = GenerateText();
  text.SetText(base::ToUtf8(_text));
}

bool StringToTextEllipsisBinding::IsTextBounds(std::u16string_view text) const {
  // Equal counts as too wide: at a threshold of 100, a width of 100 gives true and 99.5 gives
  // false.
  return !(_textGenerator.GetPreferredWidth(base::ToUtf8(text), _textSettings) < _thresholdWidth);
}

// Estimates a cut from the laid-out text, then grows it by measuring. With 20 units, 10 visible
// and a 3-unit ellipsis, n is 7; the loop tries 8 units plus the ellipsis, then 9, and stops
// before the first candidate that is too wide.
std::u16string StringToTextEllipsisBinding::GenerateText() {
  const std::u16string ellipsis = base::ToUtf16(Ellipsis);
  _textGenerator.Populate(base::ToUtf8(_text), _textSettings);
  const auto visible =
      static_cast<std::size_t>(std::max(0, _textGenerator.CharacterCountVisible()));
  // The comparison keeps the unsigned subtraction from wrapping: 2 visible units and a 3-unit
  // ellipsis give an empty head.
  std::size_t n = std::min(_text.size(), visible > ellipsis.size() ? visible - ellipsis.size() : 0);
  // The cut moves back rather than split a surrogate pair.
  if (n > 0 && IsEllipsisLeadingSurrogate(_text[n - 1])) --n;
  const std::u16string head = _text.substr(0, n);
  std::u16string tail;
  std::u16string result = head + ellipsis;
  for (std::size_t i = n; i < _text.size();) {
    // A leading surrogate that ends the text has no partner and counts as 1, so i never passes the
    // size.
    const std::size_t step = IsEllipsisLeadingSurrogate(_text[i]) && i + 1 < _text.size() ? 2 : 1;
    std::u16string candidate = head + tail;
    candidate.append(_text, i, step);
    candidate += ellipsis;
    if (IsTextBounds(candidate)) return head + tail + ellipsis;
    tail.append(_text, i, step);
    result = std::move(candidate);
    i += step;
  }
  return result;
}

void TextEllipsisBinding::OnChange() {
  if (!Property) return;
  auto& text = RequiredEllipsisPart(TextReceiver, "TextReceiver");
  auto& mark = RequiredEllipsisPart(ellipsis, "ellipsis");
  auto& rect = RequiredEllipsisPart(threshold, "threshold");
  // All three references are resolved before this write, so a missing one leaves the text
  // unchanged. The width is asked afterwards so that it belongs to the new text; a width equal to
  // the rectangle's hides the mark.
  text.SetText(LineBreaksAsBlanks(Property->Value().value_or(std::string())));
  mark.SetActive(text.PreferredWidth() > rect.GetRect().width);
}

void TimerBinding::GetServices(core::Services& services) {
  PropertyChangeBinding::GetServices(services);
  services.PullRequired(_localization);
}

void TimerBinding::UnbindMembers() {
  PropertyChangeBinding::UnbindMembers();
  _timeInSecond = 0.0;
}

void TimerBinding::OnChange() {
  if (Property) _timeInSecond = Property->Value();
}

void TimerBinding::OnUpdate() {
  auto text = TextReceiver.Get();
  // Returning before the subtraction means the countdown stands still while the text is missing.
  if (!text) {
    if (!_warnedNoText) {
      _warnedNoText = true;
      platform::engine::Console::Warning("TimerBinding: TextReceiver is missing", *this);
    }
    return;
  }
  if (_timeInSecond > 0.0) {
    // With 0.01 s left and a 0.016 s frame the rest becomes -0.006; the next frame then takes the
    // other branch and empties the text.
    _timeInSecond -= static_cast<double>(platform::engine::Time::DeltaTime());
    auto localization = _localization.Get();
    // The rest of the last frame shows as 0, never negative.
    text->SetText(localization ? localization->LocalizeTime(std::max(_timeInSecond, 0.0),
                                                            FormatSize, AppendBool)
                               : std::string());
  } else {
    text->SetText(std::string());
  }
}

void OnScreenInteractionBinding::GetServices(core::Services& services) {
  CommandBinding::GetServices(services);
  services.Pull(_inputService);
}

void OnScreenInteractionBinding::OnUpdate() {
  auto input = _inputService.Get();
  if (!input) {
    if (!_warnedNoInput) {
      _warnedNoInput = true;
      platform::engine::Console::Warning("OnScreenInteractionBinding: no input service", *this);
    }
    return;
  }
  if (input->IsAcquired()) InvokeCommand();
  if (!input->IsHolding()) return;
  const auto position = input->Position();
  if (!_startHoldPosition) _startHoldPosition = position;
  const auto moved = position - *_startHoldPosition;
  // This is the straight line from the start, not the path length: an offset of (6, 8, 0) gives 10
  // and pushes. The next held frame after a push sets a new start.
  const float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z);
  if (distance >= DragPushDistance) {
    _startHoldPosition.reset();
    InvokeCommand();
  }
}

template <class T>
void TransparencyBinding<T>::ThrowMissingTransparencyGroup(
    const platform::engine::Component& self) {
  throw base::NullReferenceException("IntTransparencyBinding: CanvasGroup is empty! " +
                                     (self.HasOwner() ? self.Owner().Name() : std::string()));
}

// The throwing member is defined in this file, so a further value type needs its own instantiation
// here to link.
template class TransparencyBinding<bool>;
template class TransparencyBinding<int32_t>;
template class TransparencyBinding<std::optional<int32_t>>;

void IntTransparencyBinding::OnChange() {
  // The enum needs its game:: prefix below because the field CompareTypes hides the type's name
  // inside this class.
  const CompareSettings settings{CompareTypes, Reference, 0, nullptr};
  SetValue(
      EvaluateCompareTypes(settings, Property->Value(), game::CompareTypes::LessThanReference));
}

}  // namespace game
