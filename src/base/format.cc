#include "base/format.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "base/exceptions.h"

namespace base {
namespace {

const char* const kBadFormat = "Input string was not in a correct format.";
const char* const kBadSpecifier = "Format specifier was invalid.";

// A finite number in decimal: value = 0.digits × 10^exponent, digits without trailing zeros;
// empty digits mean zero.
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

void StripTrailingZeros(DecimalNumber& number) {
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  if (number.digits.empty()) number.exponent = 0;
}

DecimalNumber FromInteger(detail::IntegerText value) {
  DecimalNumber number;
  number.negative = value.negative;
  AppendDecimal(number.digits, value.magnitude, 0);
  number.exponent = static_cast<int>(number.digits.size());
  if (value.magnitude == 0) number.digits.clear();
  StripTrailingZeros(number);
  return number;
}

// `value` with `significant` digits, or the shortest digits that read back as the same value
// when none is given.
template <class T>
DecimalNumber FromFloating(T value, std::optional<int> significant) {
  char buffer[128];  // room for the 99 digits of "G99"
  auto result = significant ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::scientific, *significant - 1)
                            : std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::scientific);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  DecimalNumber number;
  if (text.front() == '-') {
    number.negative = true;
    text.remove_prefix(1);
  }
  size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') number.digits += c;
  }
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  number.exponent = exponent + 1;
  if (number.digits.find_first_not_of('0') == std::string::npos) number.digits.clear();
  StripTrailingZeros(number);
  return number;
}

// Rounds half away from zero to `decimals` digits after the point.
void RoundTo(DecimalNumber& number, int decimals) {
  int keep = number.exponent + decimals;
  if (keep >= static_cast<int>(number.digits.size())) return;
  if (keep < 0) {
    number.digits.clear();
    StripTrailingZeros(number);
    return;
  }
  bool up = number.digits[static_cast<size_t>(keep)] >= '5';
  number.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && number.digits[static_cast<size_t>(i)] == '9') {
      number.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++number.digits[static_cast<size_t>(i)];
    } else {
      number.digits.insert(number.digits.begin(), '1');
      ++number.exponent;
    }
  }
  StripTrailingZeros(number);
}

// The digit at position `index` from the start of the digits (negative: before them).
char DigitAt(const DecimalNumber& number, int index) {
  return index >= 0 && index < static_cast<int>(number.digits.size())
             ? number.digits[static_cast<size_t>(index)]
             : '0';
}

void AppendGrouped(std::string& out, std::string_view integer) {
  for (size_t i = 0; i < integer.size(); ++i) {
    if (i != 0 && (integer.size() - i) % 3 == 0) out += ',';
    out += integer[i];
  }
}

// A rounded number in fixed notation: at least minInteger integer digits, then between
// minDecimals and maxDecimals fraction digits (trailing zeros dropped down to minDecimals).
void AppendFixed(std::string& out, DecimalNumber number, int minInteger, int minDecimals,
                 int maxDecimals, bool grouping) {
  RoundTo(number, maxDecimals);
  if (number.negative && !number.digits.empty()) out += '-';
  std::string integer;
  for (int i = 0; i < number.exponent; ++i) integer += DigitAt(number, i);
  if (static_cast<int>(integer.size()) < minInteger) {
    integer.insert(0, static_cast<size_t>(minInteger) - integer.size(), '0');
  }
  if (grouping) {
    AppendGrouped(out, integer);
  } else {
    out += integer;
  }
  std::string fraction;
  for (int k = 0; k < maxDecimals; ++k) fraction += DigitAt(number, number.exponent + k);
  while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') {
    fraction.pop_back();
  }
  if (!fraction.empty()) {
    out += '.';
    out += fraction;
  }
}

// The general form with `precision` significant digits at most: fixed notation while the
// decimal exponent lies in (-5, precision), scientific ("1.5E+20", "1E-05") otherwise.
void AppendGeneral(std::string& out, const DecimalNumber& number, int precision) {
  if (number.negative && !number.digits.empty()) out += '-';
  if (number.digits.empty()) {
    out += '0';
    return;
  }
  int exponent = number.exponent - 1;
  if (exponent > -5 && exponent < precision) {
    DecimalNumber magnitude = number;
    magnitude.negative = false;
    int decimals = static_cast<int>(number.digits.size()) - number.exponent;
    AppendFixed(out, magnitude, 1, 0, decimals > 0 ? decimals : 0, false);
    return;
  }
  out += number.digits[0];
  if (number.digits.size() > 1) {
    out += '.';
    out.append(number.digits, 1);
  }
  out += exponent < 0 ? "E-" : "E+";
  AppendDecimal(out, static_cast<uint64_t>(exponent < 0 ? -exponent : exponent), 2);
}

// A standard spec: one letter and an optional precision of up to two digits.
struct StandardSpec {
  char letter;
  std::optional<int> precision;
};

std::optional<StandardSpec> ParseStandard(std::string_view spec) {
  if (spec.empty() || !((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z'))) {
    return std::nullopt;
  }
  std::string_view digits = spec.substr(1);
  if (digits.empty()) return StandardSpec{spec[0], std::nullopt};
  // Digits only: no sign, no spaces (from_chars would take a '-').
  if (digits.size() > 2) return std::nullopt;
  int precision = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    precision = precision * 10 + (c - '0');
  }
  return StandardSpec{spec[0], precision};
}

// Copies literal text of a custom pattern: quoted runs and backslash escapes lose their quoting.
size_t AppendLiteral(std::string& out, std::string_view pattern, size_t i) {
  char c = pattern[i];
  if (c == '\\') {
    if (i + 1 == pattern.size()) throw FormatException(kBadFormat);
    out += pattern[i + 1];
    return i + 2;
  }
  if (c == '\'' || c == '"') {
    size_t close = pattern.find(c, i + 1);
    if (close == std::string_view::npos) throw FormatException(kBadFormat);
    out.append(pattern.substr(i + 1, close - i - 1));
    return close + 1;
  }
  out += c;
  return i + 1;
}

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// A custom numeric pattern: literal text around one run of placeholders "#,##0.00", or literal
// text alone; '%' scales by 100 where it stands, commas right before the point (or the end) scale
// by 1/1000 each.
void AppendCustom(std::string& out, DecimalNumber number, std::string_view pattern) {
  // The placeholder run, outside quoted text and escapes.
  size_t begin = std::string_view::npos;
  size_t end = std::string_view::npos;
  size_t percents = 0;
  size_t commas = 0;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (c == '0' || c == '#' || c == '.') {
      if (begin == std::string_view::npos) begin = i;
      if (c != '.') end = i;
    }
    percents += c == '%' ? 1 : 0;
    commas += c == ',' ? 1 : 0;
    std::string skipped;
    i = AppendLiteral(skipped, pattern, i);
  }
  if (begin == std::string_view::npos && commas == 0) {
    // No digit placeholder ("F-5"): the literal text, signed when the value rounds to a nonzero
    // integer.
    if (!number.digits.empty()) number.exponent += 2 * static_cast<int>(percents);
    RoundTo(number, 0);
    if (number.negative && !number.digits.empty()) out += '-';
    for (size_t i = 0; i < pattern.size();) i = AppendLiteral(out, pattern, i);
    return;
  }
  if (begin == std::string_view::npos || end == std::string_view::npos || end < begin) {
    throw FormatException(kBadSpecifier);
  }
  std::string_view block = pattern.substr(begin, end - begin + 1);
  size_t point = block.find('.');
  std::string_view integerPart = block.substr(0, point);
  std::string_view fractionPart =
      point == std::string_view::npos ? std::string_view() : block.substr(point + 1);
  // Commas right after the block, before a point or the end, scale too.
  size_t after = end + 1;
  while (after < pattern.size() && pattern[after] == ',') ++after;
  int scaleCommas = static_cast<int>(after - end - 1);

  int minInteger = 0;
  bool grouping = false;
  bool seenPlaceholder = false;
  for (size_t i = 0; i < integerPart.size(); ++i) {
    char c = integerPart[i];
    if (c == ',') {
      size_t next = integerPart.find_first_not_of(',', i);
      if (next == std::string_view::npos) {
        scaleCommas += static_cast<int>(integerPart.size() - i);
        break;
      }
      grouping = grouping || seenPlaceholder;
      i = next - 1;
    } else if (IsPlaceholder(c)) {
      seenPlaceholder = true;
      if (c == '0' || minInteger > 0) ++minInteger;
    } else {
      throw FormatException(kBadSpecifier);  // literal text inside the digits
    }
  }
  int maxDecimals = 0;
  int minDecimals = 0;
  for (char c : fractionPart) {
    if (c == ',') continue;
    if (!IsPlaceholder(c)) throw FormatException(kBadSpecifier);
    ++maxDecimals;
    if (c == '0') minDecimals = maxDecimals;
  }

  if (!number.digits.empty()) number.exponent += 2 * static_cast<int>(percents) - 3 * scaleCommas;

  std::string text;
  AppendFixed(text, number, minInteger, minDecimals, maxDecimals, grouping);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) out += '-';
  for (size_t i = 0; i < begin;) i = AppendLiteral(out, pattern, i);
  out.append(text, negative ? 1 : 0);
  for (size_t i = after; i < pattern.size();) i = AppendLiteral(out, pattern, i);
}

template <class T>
void AppendFloating(std::string& out, T value, std::string_view spec) {
  constexpr int kDefaultPrecision = std::is_same_v<T, float> ? 7 : 15;
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  std::optional<StandardSpec> standard = ParseStandard(spec);
  if (spec.empty() || (standard && (standard->letter == 'G' || standard->letter == 'g'))) {
    if (standard && standard->precision.value_or(0) > 0) {
      AppendGeneral(out, FromFloating(value, standard->precision), *standard->precision);
    } else if constexpr (std::is_same_v<T, float>) {
      AppendGeneral(out, FromFloating(value, std::optional<int>(7)), 7);
    } else {
      AppendGeneral(out, FromFloating(value, std::nullopt), 15);
    }
    return;
  }
  if (!standard) {
    AppendCustom(out, FromFloating(value, std::optional<int>(kDefaultPrecision)), spec);
    return;
  }
  switch (standard->letter) {
    case 'R':
    case 'r':
      AppendGeneral(out, FromFloating(value, std::nullopt), kDefaultPrecision);
      return;
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      int decimals = standard->precision.value_or(2);
      bool grouping = standard->letter == 'N' || standard->letter == 'n';
      AppendFixed(out, FromFloating(value, std::optional<int>(kDefaultPrecision)), 1, decimals,
                  decimals, grouping);
      return;
    }
    default:
      throw FormatException(kBadSpecifier);
  }
}

// Pads `text` (UTF-8) with spaces to `width` characters: on the left for a positive width, on
// the right for a negative one.
void AppendAligned(std::string& out, std::string_view text, int width) {
  size_t length = 0;
  for (unsigned char c : text) length += (c & 0xC0) != 0x80 ? 1 : 0;
  size_t target = static_cast<size_t>(width < 0 ? -static_cast<int64_t>(width) : width);
  size_t padding = target > length ? target - length : 0;
  if (width > 0) out.append(padding, ' ');
  out += text;
  if (width < 0) out.append(padding, ' ');
}

}  // namespace

void AppendDecimal(std::string& out, uint64_t value, int minDigits) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  int length = static_cast<int>(result.ptr - buffer);
  if (length < minDigits) out.append(static_cast<size_t>(minDigits - length), '0');
  out.append(buffer, result.ptr);
}

void detail::AppendInteger(std::string& out, IntegerText value, std::string_view spec) {
  std::optional<StandardSpec> standard = ParseStandard(spec);
  if (!spec.empty() && !standard) {
    AppendCustom(out, FromInteger(value), spec);
    return;
  }
  char letter = spec.empty() ? 'G' : standard->letter;
  int precision = standard ? standard->precision.value_or(-1) : -1;
  switch (letter) {
    case 'G':
    case 'g':
    case 'D':
    case 'd': {
      if (value.negative) out += '-';
      bool padded = letter == 'D' || letter == 'd';
      AppendDecimal(out, value.magnitude, padded ? precision : 0);
      return;
    }
    case 'X':
    case 'x': {
      const char* digits = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
      char buffer[16];
      int length = 0;
      uint64_t bits = value.bits;
      do {
        buffer[15 - length++] = digits[bits & 0xF];
        bits >>= 4;
      } while (bits != 0);
      if (length < precision) out.append(static_cast<size_t>(precision - length), '0');
      out.append(buffer + 16 - length, buffer + 16);
      return;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      int decimals = precision < 0 ? 2 : precision;
      AppendFixed(out, FromInteger(value), 1, decimals, decimals, letter == 'N' || letter == 'n');
      return;
    }
    default:
      throw FormatException(kBadSpecifier);
  }
}

void AppendText(std::string& out, std::string_view value, std::string_view) { out += value; }

void AppendText(std::string& out, const char* value, std::string_view) {
  if (value != nullptr) out += value;
}

void AppendText(std::string& out, char value, std::string_view) { out += value; }

void AppendText(std::string& out, bool value, std::string_view) { out += value ? "True" : "False"; }

void AppendText(std::string& out, float value, std::string_view spec) {
  AppendFloating(out, value, spec);
}

void AppendText(std::string& out, double value, std::string_view spec) {
  AppendFloating(out, value, spec);
}

void detail::AppendFormat(std::string& out, std::string_view composite,
                          std::initializer_list<FormatArg> args) {
  bool wellFormed = WalkComposite(
      composite, [&out](std::string_view text) { out += text; },
      [&out, &args](const FormatItem& item) {
        if (item.index >= args.size()) {
          throw FormatException(
              "Index (zero based) must be greater than or equal to zero and less than the size "
              "of the argument list.");
        }
        const FormatArg& arg = args.begin()[item.index];
        if (item.width == 0) {
          arg.append(out, arg.value, item.spec);
        } else {
          std::string text;
          arg.append(text, arg.value, item.spec);
          AppendAligned(out, text, item.width);
        }
        return true;
      });
  if (!wellFormed) throw FormatException(kBadFormat);
}

}  // namespace base
