#pragma once

// Conversions between UTF-8 text and UTF-16 code units, the platform's string units (text
// hashes, JSON lengths and error indices count them). Invalid input never fails: each maximal
// invalid subpart of UTF-8, and each lone surrogate of UTF-16, becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Appends one code point (at most U+10FFFF, no surrogate) as UTF-8. Inline: the JSON reader
// calls it once per escaped unit.
inline void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// `bytes` as valid UTF-8: each maximal invalid subpart becomes U+FFFD, the rest is copied.
std::string ToValidUtf8(std::string_view bytes);

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// The number of UTF-16 units ToUtf16 gives for `utf8`, without building them.
size_t Utf16Length(std::string_view utf8) noexcept;

}  // namespace base
