#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/utf16.h"
#include "json/contracts/scalar_text.h"

namespace json {

// The typed writers' output into a std::string of UTF-8 text. It writes through a pointer into
// the string's own buffer, grown by doubling; the string gets its final length when the output
// is destroyed.
class StrOut {
 public:
  static constexpr bool runtime = false;
  static constexpr bool empty_text_for_null = false;
  static constexpr bool floating_dates = false;

  explicit StrOut(std::string& text) : _text(text) {
    _p = _text.data() + _text.size();
    _end = _p;
    Grow(64);
  }
  ~StrOut() { _text.resize(static_cast<size_t>(_p - _text.data())); }
  StrOut(const StrOut&) = delete;
  StrOut& operator=(const StrOut&) = delete;

  void Put(char c) {
    if (_p == _end) Grow(1);
    *_p++ = c;
  }
  // Text of a length known at compile time (the members' prefixes).
  template <size_t N>
  void PutFixed(const char* text) {
    if (static_cast<size_t>(_end - _p) < N) Grow(N);
    std::memcpy(_p, text, N);
    _p += N;
  }
  // Text that needs no escaping (numbers, keywords).
  void PutAscii(std::string_view text) {
    if (static_cast<size_t>(_end - _p) < text.size()) Grow(text.size());
    std::memcpy(_p, text.data(), text.size());
    _p += text.size();
  }
  // Room for `count` more bytes; the caller writes them and passes the end to Advance.
  char* Reserve(size_t count) {
    if (static_cast<size_t>(_end - _p) < count) Grow(count);
    return _p;
  }
  void Advance(char* to) noexcept { _p = to; }

  // A string in quotes with the ten escapes; every other byte as it is.
  void PutEscaped(std::string_view utf8) {
    // At most two bytes per byte, and the quotes.
    char* p = Reserve(utf8.size() * 2 + 2);
    *p++ = '"';
    for (char c : utf8) {
      char letter = scalar_text::EscapeTable[static_cast<unsigned char>(c)];
      if (letter == 0) {
        *p++ = c;
      } else {
        *p++ = '\\';
        *p++ = letter;
      }
    }
    *p++ = '"';
    _p = p;
  }
  // UTF-16 units as an escaped string (lone surrogates become U+FFFD in UTF-8).
  void PutEscapedUnits(std::u16string_view units) { PutEscaped(base::ToUtf8(units)); }
  // A string in quotes without escaping, for text that never needs it (GUIDs, Base64).
  void PutFast(std::string_view text) {
    Put('"');
    PutAscii(text);
    Put('"');
  }
  size_t Size() const noexcept { return static_cast<size_t>(_p - _text.data()); }

 private:
  // Makes room in steps that stay in the cache while they are filled; past the capacity the
  // string doubles.
  void Grow(size_t count) {
    size_t used = Size();
    size_t wanted = used + std::max<size_t>(count, 64 * 1024);
    if (wanted > _text.capacity()) wanted = std::max(wanted, _text.capacity() * 2);
    _text.resize(wanted);
    _p = _text.data() + used;
    _end = _text.data() + _text.size();
  }

  std::string& _text;
  char* _p;
  char* _end;
};

}  // namespace json
