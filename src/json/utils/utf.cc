/*
 * Converts between UTF-8 and UTF-16 one code point at a time, replacing malformed input instead of
 * failing.
 */
#include "json/utils/utf.h"

namespace json::utf {

// The caller must ensure p != end, since the first byte is read unchecked.
char32_t DecodeUtf8(const char*& p, const char* end) noexcept {
  auto b0 = static_cast<unsigned char>(*p++);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t cp;
  char32_t min;
  // C0 and C1 could only start overlong forms, and bytes above F4 only values past U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return ReplacementCharacter;
  }
  // Reading ahead through q leaves p just after the lead byte on failure, so decoding resumes at
  // the next byte: a truncated E2 82 gives two U+FFFD.
  const char* q = p;
  for (int i = 0; i < extra; ++i) {
    if (q == end || (static_cast<unsigned char>(*q) & 0xC0) != 0x80) return ReplacementCharacter;
    cp = (cp << 6) | (static_cast<unsigned char>(*q++) & 0x3F);
  }
  // Rejects overlong forms such as E0 80 80, and encoded surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ReplacementCharacter;
  p = q;
  return cp;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end) {
    char32_t cp = DecodeUtf8(p, end);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, giving D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view units) {
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // The increment consumes the low surrogate too, so the loop does not see it again.
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
    } else {
      AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? ReplacementCharacter : u);
    }
  }
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  AppendUtf16AsUtf8(out, units);
  return out;
}

}  // namespace json::utf
