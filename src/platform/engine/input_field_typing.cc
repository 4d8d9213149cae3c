// Typing into an input field through its per-character validators.

#include <string>
#include <string_view>

#include "base/utf16.h"
#include "platform/engine/selectable.h"

namespace platform::engine {

namespace {

bool IsHighSurrogateUnit(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogateUnit(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Lone surrogates become "?", so the stored UTF-8 stays valid and says what was dropped.
std::string TypedTextToUtf8(std::u16string units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHighSurrogateUnit(units[i])) {
      if (i + 1 < units.size() && IsLowSurrogateUnit(units[i + 1])) {
        ++i;
      } else {
        units[i] = u'?';
      }
    } else if (IsLowSurrogateUnit(units[i])) {
      units[i] = u'?';
    }
  }
  return base::ToUtf8(units);
}

}  // namespace

bool InputField::Type(std::string_view utf8) {
  if (!TakesInput()) return false;
  std::u16string units = base::ToUtf16(_text);
  for (char16_t typed : base::ToUtf16(utf8)) {
    char16_t unit = typed;
    for (const CharValidator& validator : _validators) {
      unit = validator(TypedTextToUtf8(units), static_cast<int>(units.size()), typed);
    }
    if (unit != 0) units.push_back(unit);
  }
  SetText(TypedTextToUtf8(std::move(units)));
  return true;
}

}  // namespace platform::engine
