#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The texts of single values on the wire and their parses: pure functions, no locale.
namespace json::scalar_text {

// The lenient integer parse behind 32- and 64-bit integers, flags, date-times and time spans:
// "+" and "-" anywhere set the sign (the last one wins), "." ends the text (the fraction is cut
// off), digits accumulate with 64-bit wrap-around; any other unit before the "." is a format
// failure. "" gives 0.
int64_t CreateLong(std::string_view text);
// The low 32 bits of CreateLong.
inline int32_t CreateInt(std::string_view text) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(CreateLong(text))));
}

// The strict parse of the other integer kinds: white space around, an optional sign, digits.
// A format failure for other text, an overflow failure outside T's range.
template <class T>
T ParseInteger(std::string_view text);

// The strict parse of floating point: white space around, a sign, digits with "," separators in
// the integral part, a point, an exponent; "NaN", "Infinity", "-Infinity". A format failure for
// other text, an overflow failure above T's range; below it gives 0.
template <class T>
T ParseFloat(std::string_view text);

// The "R" form: 15 significant digits (7 for float), or 17 (9) when those do not read back;
// scientific with "E", a sign and two or more exponent digits when the exponent is below -4 or
// not below the digit count; "NaN", "Infinity", "-Infinity"; negative zero as "0". Gives the
// length written into `buffer`, which needs FloatingTextRoom characters.
inline constexpr size_t FloatingTextRoom = 32;
size_t FormatDouble(char* buffer, double value);
size_t FormatFloat(char* buffer, float value);

namespace digits {

// "00" "01" ... "99".
inline constexpr std::array<char, 200> Pairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

inline constexpr std::array<uint64_t, 20> PowersOf10 = [] {
  std::array<uint64_t, 20> t{};
  t[0] = 1;
  for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// The count of decimal digits (1 for 0): the bit width estimates it, one compare corrects it.
inline size_t Count(uint64_t v) noexcept {
  auto estimate = static_cast<size_t>(((64 - std::countl_zero(v | 1)) * 1233) >> 12);
  return estimate + 1 - static_cast<size_t>((v | 1) < PowersOf10[estimate]);
}

inline void PutPair(char* to, uint32_t pair) noexcept { std::memcpy(to, &Pairs[2 * pair], 2); }

// The digits of v, ending just before `end`, two a step.
inline void PutBackward(char* end, uint32_t v) noexcept {
  while (v >= 100) {
    end -= 2;
    PutPair(end, v % 100);
    v /= 100;
  }
  if (v >= 10) {
    PutPair(end - 2, v);
  } else {
    end[-1] = static_cast<char>('0' + v);
  }
}

// Digits of a value that does not fit 32 bits: eight at a time in 32-bit arithmetic.
inline void PutBackward(char* end, uint64_t v) noexcept {
  while (v > UINT32_MAX) {
    uint64_t high = v / 100'000'000;
    auto low = static_cast<uint32_t>(v - high * 100'000'000);
    end -= 8;
    PutPair(end + 6, low % 100);
    PutPair(end + 4, low / 100 % 100);
    PutPair(end + 2, low / 10'000 % 100);
    PutPair(end, low / 1'000'000);
    v = high;
  }
  PutBackward(end, static_cast<uint32_t>(v));
}

}  // namespace digits

// Decimal digits of an integer, with "-" when negative: the text of std::to_chars. Gives the
// length (at most 20).
template <class T>
size_t FormatInteger(char* buffer, T value) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 8);
  using U = std::make_unsigned_t<T>;
  auto magnitude = static_cast<U>(value);
  size_t sign = 0;
  if constexpr (std::is_signed_v<T>) {
    if (value < 0) {
      *buffer = '-';
      magnitude = static_cast<U>(U{0} - magnitude);
      sign = 1;
    }
  }
  // One and two digits, the most common, need no count.
  if (magnitude < 100) {
    if (magnitude < 10) {
      buffer[sign] = static_cast<char>('0' + magnitude);
      return sign + 1;
    }
    digits::PutPair(buffer + sign, static_cast<uint32_t>(magnitude));
    return sign + 2;
  }
  size_t count = digits::Count(magnitude);
  if constexpr (sizeof(T) <= 4) {
    digits::PutBackward(buffer + sign + count, static_cast<uint32_t>(magnitude));
  } else {
    digits::PutBackward(buffer + sign + count, static_cast<uint64_t>(magnitude));
  }
  return sign + count;
}

// For each unit below 256: the letter that follows the backslash for the ten escaped units
// (NUL, BEL, BS, TAB, LF, VT, FF, CR, quotation mark, backslash), or 0 for a unit written as it
// is. Every unit from 256 up is written as it is.
inline constexpr std::array<char, 256> EscapeTable = [] {
  std::array<char, 256> t{};
  t[0] = '0';
  t[7] = 'a';
  t[8] = 'b';
  t[9] = 't';
  t[10] = 'n';
  t[11] = 'v';
  t[12] = 'f';
  t[13] = 'r';
  t['"'] = '"';
  t['\\'] = '\\';
  return t;
}();

// Standard Base64 with padding, no line breaks.
std::string ToBase64(const uint8_t* bytes, size_t count);
// Base64 text to bytes: white space is ignored, the padding must be right; a format failure
// otherwise.
std::vector<uint8_t> FromBase64(std::string_view text);

// Overflow failure text of an integer or floating kind, as the platform words it.
template <class T>
const char* OverflowMessage();

[[noreturn]] void ThrowFormat();
[[noreturn]] void ThrowOverflow(const char* message);

}  // namespace json::scalar_text
