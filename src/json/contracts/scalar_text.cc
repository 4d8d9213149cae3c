/*
 * Converts numbers and byte arrays to text and back, with no state kept between calls. CreateLong
 * folds signs and digits leniently, whereas ParseInteger checks the syntax first and the range
 * second. ParseFloat tries from_chars on the raw text and falls back to its own scan for spaces,
 * separators, special words and range errors. Both float formatters go through FormatRoundTrip,
 * which hands normal doubles to FormatNormalDouble. Bad syntax ends in ThrowFormat, a value out of
 * range in ThrowOverflow.
 */
#include "json/contracts/scalar_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/exceptions.h"

namespace json::scalar_text {
namespace {

bool IsWhite(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) noexcept {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Writes `value` in the general form with `precision` significant digits, upper-case exponent.
size_t FormatGeneral(char* buffer, double value, int precision) {
  auto result = std::to_chars(buffer, buffer + 32, value, std::chars_format::general, precision);
  size_t length = static_cast<size_t>(result.ptr - buffer);
  for (size_t i = 0; i < length; ++i) {
    if (buffer[i] == 'e') buffer[i] = 'E';
  }
  return length;
}

// The general layout of `digits` (significant digits, no trailing zeros) times 10^exponent of
// the first digit: scientific below -4 or from `precision` on, else fixed.
size_t LayOutGeneral(char* out, bool negative, std::string_view digits, int exponent,
                     int precision) {
  char* p = out;
  if (negative) *p++ = '-';
  if (exponent < -4 || exponent >= precision) {
    *p++ = digits[0];
    if (digits.size() > 1) {
      *p++ = '.';
      p = std::copy(digits.begin() + 1, digits.end(), p);
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    int e = exponent < 0 ? -exponent : exponent;
    // Pads the exponent to two digits: 1.5e-7 is written as 1.5E-07, while 308 keeps its three.
    if (e < 10) *p++ = '0';
    p = std::to_chars(p, p + 4, e).ptr;
  } else if (exponent < 0) {
    *p++ = '0';
    *p++ = '.';
    // The first digit stands at place -exponent after the point, so one zero fewer goes before it:
    // digits 12 with exponent -4 give 0.00012.
    p = std::fill_n(p, -exponent - 1, '0');
    p = std::copy(digits.begin(), digits.end(), p);
  } else {
    size_t integral = static_cast<size_t>(exponent) + 1;
    // Digits 12 with exponent 3 need four integral places, so the loop supplies the missing zeros
    // and gives 1200; digits 125 with exponent 1 leave one for the fraction and give 12.5.
    for (size_t i = 0; i < integral; ++i) *p++ = i < digits.size() ? digits[i] : '0';
    if (digits.size() > integral) {
      *p++ = '.';
      p = std::copy(digits.begin() + static_cast<std::ptrdiff_t>(integral), digits.end(), p);
    }
  }
  return static_cast<size_t>(p - out);
}

// A normal double lies within half a unit in the last place (at least 1.1e-16 relative) of
// every text that reads back to it, and its shortest such text is the nearest of its length.
// So with 15 or fewer shortest digits the 15-digit form is exactly those digits; with 16, no
// 15-digit text reads back and the 17-digit form is computed; with 17, the nearest 17-digit
// text (within 5e-17 relative) reads back, so it is the shortest one.
size_t FormatNormalDouble(char* buffer, double value) {
  char shortest[40];
  char* end =
      std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific).ptr;
  std::string_view text(shortest, static_cast<size_t>(end - shortest));
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  size_t e = text.rfind('e');
  int exponent = 0;
  // from_chars rejects a leading plus, so it is stepped over, while a minus is left for it to
  // read: e+20 gives 20 and e-07 gives -7.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  char digits[20];
  size_t count = 0;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits[count++] = text[i];
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  if (count <= 15)
    return LayOutGeneral(buffer, negative, std::string_view(digits, count), exponent, 15);
  if (count == 17)
    return LayOutGeneral(buffer, negative, std::string_view(digits, count), exponent, 17);
  // Reached with 16 digits: the 17-digit form can differ from the shortest text with a zero added,
  // so it must be computed from the value.
  return FormatGeneral(buffer, value, 17);
}

// The general form of shortDigits when it reads back, else that of longDigits.
template <class T>
size_t FormatRoundTrip(char* buffer, T value, int shortDigits, int longDigits) {
  if (std::isnan(value)) return std::strlen(std::strcpy(buffer, "NaN"));
  if (std::isinf(value))
    return std::strlen(std::strcpy(buffer, value > 0 ? "Infinity" : "-Infinity"));
  // Minus zero compares equal to zero, so its sign is dropped here.
  if (value == 0) return std::strlen(std::strcpy(buffer, "0"));
  // Subnormal doubles are spaced too coarsely for the digit-count argument of FormatNormalDouble
  // and take the generic way below.
  if (std::is_same_v<T, double> && std::isnormal(value))
    return FormatNormalDouble(buffer, static_cast<double>(value));
  size_t length = FormatGeneral(buffer, value, shortDigits);
  T back{};
  std::from_chars(buffer, buffer + length, back);
  // For the float 16777216, seven digits give 1.677722E+07, which reads back as 16777220, so the
  // nine-digit form 16777216 replaces it.
  if (back != value) length = FormatGeneral(buffer, value, longDigits);
  return length;
}

constexpr char Base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

void ThrowFormat() { throw base::FormatException("Input string was not in a correct format."); }

void ThrowOverflow(const char* message) { throw base::OverflowException(message); }

int64_t CreateLong(std::string_view text) {
  // Unsigned, so that too many digits wrap; signed overflow would be undefined.
  uint64_t value = 0;
  bool negative = false;
  // Signs are not tied to a position: 1-2 gives -12. The loop ends at the first point, so 7.x
  // gives 7.
  for (char c : text) {
    if (c == '+') {
      negative = false;
    } else if (c == '-') {
      negative = true;
    } else if (c == '.') {
      break;
    } else if (IsDigit(c)) {
      value = value * 10 + static_cast<uint64_t>(c - '0');
    } else {
      ThrowFormat();
    }
  }
  return static_cast<int64_t>(negative ? 0 - value : value);
}

template <class T>
const char* OverflowMessage() {
  if constexpr (std::is_same_v<T, int8_t>)
    return "Value was either too large or too small for a signed byte.";
  if constexpr (std::is_same_v<T, uint8_t>)
    return "Value was either too large or too small for an unsigned byte.";
  if constexpr (std::is_same_v<T, int16_t>)
    return "Value was either too large or too small for an Int16.";
  if constexpr (std::is_same_v<T, uint16_t>)
    return "Value was either too large or too small for a UInt16.";
  if constexpr (std::is_same_v<T, int32_t>)
    return "Value was either too large or too small for an Int32.";
  if constexpr (std::is_same_v<T, uint32_t>)
    return "Value was either too large or too small for a UInt32.";
  if constexpr (std::is_same_v<T, int64_t>)
    return "Value was either too large or too small for an Int64.";
  if constexpr (std::is_same_v<T, uint64_t>)
    return "Value was either too large or too small for a UInt64.";
  if constexpr (std::is_same_v<T, float>)
    return "Value was either too large or too small for a Single.";
  if constexpr (std::is_same_v<T, double>)
    return "Value was either too large or too small for a Double.";
}

template <class T>
T ParseInteger(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // all_of is true for an empty range, so blank text or a lone sign needs its own test. With
  // nothing but digits let through, the from_chars failure below can only mean a magnitude beyond
  // 64 bits.
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) ThrowFormat();
  uint64_t magnitude = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || ptr != text.data() + text.size()) ThrowOverflow(OverflowMessage<T>());
  if (negative) {
    // Lets -0 through for the unsigned types too, while -1 is out of their range.
    if (magnitude == 0) return 0;
    if constexpr (std::is_unsigned_v<T>) {
      ThrowOverflow(OverflowMessage<T>());
    } else {
      // The negative side reaches one further: for int8_t the magnitude 128 passes against 127 +
      // 1, and 0 - 128 narrows to -128. The sum is made in uint64_t, so it does not overflow for
      // int64_t either.
      if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1)
        ThrowOverflow(OverflowMessage<T>());
      return static_cast<T>(0 - magnitude);
    }
  }
  if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max()))
    ThrowOverflow(OverflowMessage<T>());
  return static_cast<T>(magnitude);
}

// Plain number text as writers produce it: an optional minus, then digits, points and exponent
// characters only. from_chars takes it as it stands; anything else takes the full path.
static bool IsPlainNumber(std::string_view text) noexcept {
  if (text.empty()) return false;
  size_t i = text.front() == '-' ? 1 : 0;
  if (i == text.size() || !IsDigit(text[i])) return false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    // Checks the characters, not their order: 1-2 passes, but from_chars stops after the 1 and
    // ParseFloat then falls back to its scan.
    if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+') return false;
  }
  return true;
}

template <class T>
T ParseFloat(std::string_view text) {
  if (IsPlainNumber(text)) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A leftover tail and a range error both drop through to the scan below, which decides between
    // format failure, overflow and zero.
    if (ec == std::errc() && ptr == text.data() + text.size()) return value;
  }
  text = Trim(text);
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // NaN is compared with any sign still on, so -NaN is a format failure, whereas Infinity is
  // matched after the sign and may carry a plus.
  if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
  if (body == "Infinity")
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  // Copy the digits without group separators, checking the shape (from_chars is laxer), and
  // note the decimal exponent of the first significant digit to tell overflow from underflow.
  std::string clean;
  clean.reserve(body.size() + 1);
  if (negative) clean.push_back('-');
  size_t i = 0;
  size_t digits = 0;
  int64_t integralDigits = 0;
  int64_t firstIntegral = -1;  // index of the first non-zero integral digit
  int64_t firstFraction = -1;  // index of the first non-zero fraction digit
  // A comma is skipped only after a first digit, and its spacing does not matter: 1,23,4 reads as
  // 1234, but ,5 fails.
  for (; i < body.size() && (IsDigit(body[i]) || (body[i] == ',' && digits > 0)); ++i) {
    if (body[i] == ',') continue;
    if (firstIntegral < 0 && body[i] != '0') firstIntegral = integralDigits;
    clean.push_back(body[i]);
    ++digits;
    ++integralDigits;
  }
  if (i < body.size() && body[i] == '.') {
    clean.push_back(body[i++]);
    for (int64_t f = 0; i < body.size() && IsDigit(body[i]); ++i, ++f) {
      if (firstFraction < 0 && body[i] != '0') firstFraction = f;
      clean.push_back(body[i]);
      ++digits;
    }
  }
  if (digits == 0) ThrowFormat();
  int64_t exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    clean.push_back(body[i++]);
    bool expNegative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
      expNegative = body[i] == '-';
      clean.push_back(body[i++]);
    }
    size_t expStart = i;
    for (; i < body.size() && IsDigit(body[i]); ++i) {
      clean.push_back(body[i]);
      // The number stops growing once it has seven digits, so a long exponent cannot overflow it.
      // `clean` still gets every digit; this capped copy serves only the sign test after a range
      // error.
      if (exponent < 1000000) exponent = exponent * 10 + (body[i] - '0');
    }
    if (i == expStart) ThrowFormat();
    if (expNegative) exponent = -exponent;
  }
  if (i != body.size()) ThrowFormat();
  T value{};
  auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports too large and too small alike, so the decimal place of the first non-zero
    // digit plus the exponent decides: 123e400 gives 2 + 400 and overflows, 0.001e-400 gives -3 -
    // 400 and becomes zero with its sign kept.
    int64_t leading =
        firstIntegral >= 0 ? integralDigits - firstIntegral - 1 : -(firstFraction + 1);
    if (leading + exponent > 0) ThrowOverflow(OverflowMessage<T>());
    return negative ? -T(0) : T(0);
  }
  if (ec != std::errc() || ptr != clean.data() + clean.size()) ThrowFormat();
  return value;
}

size_t FormatDouble(char* buffer, double value) { return FormatRoundTrip(buffer, value, 15, 17); }

size_t FormatFloat(char* buffer, float value) { return FormatRoundTrip(buffer, value, 7, 9); }

std::string ToBase64(const uint8_t* bytes, size_t count) {
  std::string out;
  out.reserve((count + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(Base64Alphabet[n >> 18]);
    out.push_back(Base64Alphabet[(n >> 12) & 63]);
    out.push_back(Base64Alphabet[(n >> 6) & 63]);
    out.push_back(Base64Alphabet[n & 63]);
  }
  if (i < count) {
    // One or two bytes are left, and the missing low bits count as zero. The single byte 77 gives
    // the indices 19 and 16, so TQ==.
    uint32_t n = uint32_t{bytes[i]} << 16;
    if (i + 1 < count) n |= uint32_t{bytes[i + 1]} << 8;
    out.push_back(Base64Alphabet[n >> 18]);
    out.push_back(Base64Alphabet[(n >> 12) & 63]);
    out.push_back(i + 1 < count ? Base64Alphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::vector<uint8_t> FromBase64(std::string_view text) {
  // White space goes first, so that the length test and the grouping by four count symbols only.
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text) {
    if (!IsWhite(c)) symbols.push_back(c);
  }
  if (symbols.size() % 4 != 0) ThrowFormat();
  size_t padding = 0;
  // At most two signs count as padding; a third stays among the data symbols, where Base64Value
  // gives -1 and the text fails.
  while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=')
    ++padding;
  std::vector<uint8_t> bytes;
  bytes.reserve(symbols.size() / 4 * 3);
  uint32_t n = 0;
  size_t dataSymbols = symbols.size() - padding;
  for (size_t i = 0; i < dataSymbols; ++i) {
    int v = Base64Value(symbols[i]);
    if (v < 0) ThrowFormat();
    n = (n << 6) | static_cast<uint32_t>(v);
    if (i % 4 == 3) {
      bytes.push_back(static_cast<uint8_t>(n >> 16));
      bytes.push_back(static_cast<uint8_t>(n >> 8));
      bytes.push_back(static_cast<uint8_t>(n));
      n = 0;
    }
  }
  // Three symbols carry 18 bits, two bytes and 2 spare bits; two symbols carry 12, one byte and 4
  // spare bits, which the shifts drop. TQ== gives 19 * 64 + 16 = 1232, and 1232 >> 4 is 77.
  if (padding == 1) {
    bytes.push_back(static_cast<uint8_t>(n >> 10));
    bytes.push_back(static_cast<uint8_t>(n >> 2));
  } else if (padding == 2) {
    bytes.push_back(static_cast<uint8_t>(n >> 4));
  }
  return bytes;
}

// The header only declares these templates, so other source files can link just the types
// instantiated here. A new integer kind needs a line below and a message in OverflowMessage.
#define JSON_SCALAR_TEXT_INTEGER(T)             \
  template T ParseInteger<T>(std::string_view); \
  template const char* OverflowMessage<T>();
JSON_SCALAR_TEXT_INTEGER(int8_t)
JSON_SCALAR_TEXT_INTEGER(uint8_t)
JSON_SCALAR_TEXT_INTEGER(int16_t)
JSON_SCALAR_TEXT_INTEGER(uint16_t)
JSON_SCALAR_TEXT_INTEGER(int32_t)
JSON_SCALAR_TEXT_INTEGER(uint32_t)
JSON_SCALAR_TEXT_INTEGER(int64_t)
JSON_SCALAR_TEXT_INTEGER(uint64_t)
#undef JSON_SCALAR_TEXT_INTEGER
template float ParseFloat<float>(std::string_view);
template double ParseFloat<double>(std::string_view);
template const char* OverflowMessage<float>();
template const char* OverflowMessage<double>();

}  // namespace json::scalar_text
