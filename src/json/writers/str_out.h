#pragma once

#include <string>
#include <string_view>

#include "json/contracts/scalar_text.h"
#include "core/system/utf16.h"

namespace json {

// The typed writers' output into a std::string of UTF-8 text.
class StrOut {
 public:
  static constexpr bool runtime = false;
  static constexpr bool emptyTextForNull = false;
  static constexpr bool floatingDates = false;

  explicit StrOut(std::string& text) : _text(text) {}

  void Put(char c) { _text.push_back(c); }
  // Text that needs no escaping (numbers, keywords, prefixes).
  void PutAscii(std::string_view text) { _text.append(text); }
  // A string in quotes with the ten escapes; every other byte as it is.
  void PutEscaped(std::string_view utf8) {
    _text.push_back('"');
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    const char* run = p;
    for (; p != end; ++p) {
      char letter = scalar_text::EscapeTable[static_cast<unsigned char>(*p)];
      if (letter == 0) continue;
      _text.append(run, p);
      _text.push_back('\\');
      _text.push_back(letter);
      run = p + 1;
    }
    _text.append(run, end);
    _text.push_back('"');
  }
  // UTF-16 units as an escaped string (lone surrogates become U+FFFD in UTF-8).
  void PutEscapedUnits(std::u16string_view units) { PutEscaped(core::ToUtf8(units)); }
  // A string in quotes without escaping, for text that never needs it (GUIDs, Base64).
  void PutFast(std::string_view text) {
    _text.push_back('"');
    _text.append(text);
    _text.push_back('"');
  }
  size_t Size() const noexcept { return _text.size(); }

 private:
  std::string& _text;
};

}  // namespace json
