#include "base/utf16.h"

namespace base {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at utf8[i] and moves i past it; a maximal invalid subpart (the lead byte
// and the continuation bytes that were still acceptable) decodes as U+FFFD.
char32_t DecodeNext(std::string_view utf8, size_t& i) noexcept {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int continuations;
  char32_t code;
  unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return kReplacement;
  }
  for (int k = 0; k < continuations; ++k) {
    if (i >= utf8.size() || byte(i) < low || byte(i) > high) return kReplacement;
    code = (code << 6) | (byte(i++) & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return code;
}

}  // namespace

std::string ToValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t start = i;
    if (DecodeNext(bytes, i) == kReplacement) {
      AppendUtf8(out, kReplacement);  // a replaced subpart, or U+FFFD itself
    } else {
      out.append(bytes.substr(start, i - start));
    }
  }
  return out;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t code = DecodeNext(utf8, i);
    if (code < 0x10000) {
      out += static_cast<char16_t>(code);
    } else {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 | (code >> 10));
      out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

size_t Utf16Length(std::string_view utf8) noexcept {
  size_t length = 0;
  for (size_t i = 0; i < utf8.size();) length += DecodeNext(utf8, i) < 0x10000 ? 1 : 2;
  return length;
}

}  // namespace base
