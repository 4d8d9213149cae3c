#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 and UTF-16 steps of the JSON library: invalid input becomes U+FFFD.
namespace json::utf {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

inline void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The code point at p (advanced past it); U+FFFD for each byte that starts no valid sequence.
char32_t DecodeUtf8(const char*& p, const char* end) noexcept;

std::u16string Utf8ToUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);
// Appends the units as UTF-8.
void AppendUtf16AsUtf8(std::string& out, std::u16string_view units);

}  // namespace json::utf
