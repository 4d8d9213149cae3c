#pragma once

#include <string>
#include <string_view>

#include "base/utf16.h"
#include "json/buffers/text_buffer.h"
#include "json/contracts/scalar_text.h"

namespace json {

// The typed writers' output into a TextBuffer of UTF-16 units: the same text as StrOut.
class BufOut {
 public:
  static constexpr bool runtime = false;
  static constexpr bool empty_text_for_null = false;
  static constexpr bool floating_dates = false;

  explicit BufOut(TextBuffer& buffer) : _buffer(buffer) {}

  void Put(char c) { _buffer.Append(static_cast<char16_t>(c)); }
  void PutAscii(std::string_view text) {
    _units.assign(text.begin(), text.end());
    Flush();
  }
  void PutEscaped(std::string_view utf8) { PutEscapedUnits(base::ToUtf16(utf8)); }
  // JSON text written as it is (a value kept as it was read).
  void PutJson(std::string_view utf8) {
    _units = base::ToUtf16(utf8);
    Flush();
  }
  // Units are copied as they are, lone surrogates included.
  void PutEscapedUnits(std::u16string_view units) {
    _units.assign(1, u'"');
    for (char16_t unit : units) AddEscaped(unit);
    _units.push_back(u'"');
    Flush();
  }
  void PutFast(std::string_view text) {
    _units.assign(1, u'"');
    _units.append(text.begin(), text.end());
    _units.push_back(u'"');
    Flush();
  }
  size_t Size() const noexcept { return static_cast<size_t>(_buffer.Length()); }

 private:
  void AddEscaped(char16_t unit) {
    char letter = unit < 256 ? scalar_text::EscapeTable[unit] : '\0';
    if (letter != 0) {
      _units.push_back(u'\\');
      _units.push_back(static_cast<char16_t>(letter));
    } else {
      _units.push_back(unit);
    }
  }
  void Flush() {
    _buffer.Append(_units.data(), static_cast<int32_t>(_units.size()), 0,
                   static_cast<int32_t>(_units.size()));
  }

  TextBuffer& _buffer;
  std::u16string _units;  // one value's units, appended in one go
};

}  // namespace json
