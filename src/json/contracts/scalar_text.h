#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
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
// length written into `buffer` (32 characters are enough).
size_t FormatDouble(char* buffer, double value);
size_t FormatFloat(char* buffer, float value);

// Decimal digits of an integer, with "-" when negative. Gives the length (at most 20).
template <class T>
size_t FormatInteger(char* buffer, T value) {
  return static_cast<size_t>(std::to_chars(buffer, buffer + 24, value).ptr - buffer);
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
