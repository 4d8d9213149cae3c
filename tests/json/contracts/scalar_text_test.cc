/*
 * Checks the scalar conversions directly, with no JSON around them: lenient and strict integer
 * reads, floating-point reads, number formatting and base64. Tables of literals pin the edge
 * cases, and the formatting tests also compare many values with std::to_chars. The formatters
 * write into a caller's buffer and return a length, which small helpers turn into strings. The
 * random engines have fixed seeds, so a failure comes back with the same values.
 */
#include "json/contracts/scalar_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "base/exceptions.h"

namespace json::scalar_text {
namespace {

TEST(ScalarTextTest, CreateLongSignsFractionsAndWrapAround) {
  struct Case {
    std::string_view text;
    int64_t value;
  };
  // A sign may stand among the digits and the last one wins: "1-2" gives -12 and "-+7" gives 7.
  // Reading stops at the dot without checking the rest, so "3.x" is 3. Overflow wraps: 2^64 + 1
  // gives 1.
  for (Case c :
       {Case{"12.9", 12}, Case{"-12.9", -12}, Case{"+5", 5}, Case{"", 0}, Case{"1-2", -12},
        Case{"-+7", 7}, Case{"9223372036854775807", INT64_MAX},
        Case{"-9223372036854775808", INT64_MIN}, Case{"18446744073709551617", 1}, Case{"3.x", 3}}) {
    EXPECT_EQ(CreateLong(c.text), c.value) << c.text;
  }
  EXPECT_EQ(CreateInt("4294967297"), 1);
  EXPECT_EQ(CreateInt("2147483648"), INT32_MIN);
  // Spaces are not trimmed here, whereas ParseInteger accepts " -12 ".
  for (std::string_view bad : {"1e5", "false", " 12", "12 ", "0x10", "NaN"}) {
    EXPECT_THROW(CreateLong(bad), base::FormatException) << bad;
  }
}

TEST(ScalarTextTest, StrictIntegersFailOnFormAndRange) {
  EXPECT_EQ(ParseInteger<int16_t>(" -12 "), -12);
  EXPECT_EQ(ParseInteger<int16_t>("+32767"), 32767);
  EXPECT_EQ(ParseInteger<int16_t>("-32768"), -32768);
  // A minus sign is valid form even for an unsigned type; "-0" fits, while "-1" below is out of
  // range and not malformed.
  EXPECT_EQ(ParseInteger<uint16_t>("-0"), 0);
  EXPECT_EQ(ParseInteger<uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseInteger<int8_t>("-128"), -128);
  for (std::string_view bad : {"12.5", "", "+", "1 2", "1e3", "0x1"}) {
    EXPECT_THROW(ParseInteger<int16_t>(bad), base::FormatException) << bad;
  }
  // Written as try and catch because the message is checked too: it names the target type, Int16.
  try {
    ParseInteger<int16_t>("32768");
    FAIL();
  } catch (const base::OverflowException& e) {
    EXPECT_STREQ(e.what(), "Value was either too large or too small for an Int16.");
  }
  EXPECT_THROW(ParseInteger<uint32_t>("-1"), base::OverflowException);
  EXPECT_THROW(ParseInteger<uint64_t>("18446744073709551616"), base::OverflowException);
  EXPECT_THROW(ParseInteger<uint8_t>("256"), base::OverflowException);
}

TEST(ScalarTextTest, StrictFloatsAcceptTheInvariantForms) {
  struct Case {
    std::string_view text;
    double value;
  };
  // Too small a number is no error: 1e-400 becomes 0, whereas 1e400 below throws. Commas between
  // digits are dropped, but a leading comma is refused.
  for (Case c : {Case{"1.5", 1.5}, Case{" -2.5e3 ", -2500}, Case{"1,000.5", 1000.5},
                 Case{".5", 0.5}, Case{"5.", 5}, Case{"+1E-2", 0.01}, Case{"1e-400", 0},
                 Case{"4.94065645841247E-324", 5e-324},
                 Case{"1.7976931348623157E+308", std::numeric_limits<double>::max()}}) {
    EXPECT_EQ(ParseFloat<double>(c.text), c.value) << c.text;
  }
  EXPECT_TRUE(std::isnan(ParseFloat<double>("NaN")));
  EXPECT_EQ(ParseFloat<double>("-Infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseFloat<float>("Infinity"), std::numeric_limits<float>::infinity());
  for (std::string_view bad : {"", "abc", "1e", ",1", "1..2", "0x1p3", "inf", "1.5f", "--1"}) {
    EXPECT_THROW(ParseFloat<double>(bad), base::FormatException) << bad;
  }
  EXPECT_THROW(ParseFloat<double>("1e400"), base::OverflowException);
  // The exponent alone would fit, but the 20-digit mantissa brings the value to about -1.2e319,
  // beyond the range of double.
  EXPECT_THROW(ParseFloat<double>("-12345678901234567890e300"), base::OverflowException);
  // 1e39 would fit a double but exceeds the float maximum of about 3.4e38, so the range is that of
  // the target type.
  EXPECT_THROW(ParseFloat<float>("1e39"), base::OverflowException);
  EXPECT_EQ(ParseFloat<float>("1e-50"), 0.0f);
}

// The returned length ends the string, so FormatDouble need not write a terminating NUL.
std::string Double(double v) {
  char buffer[32];
  return std::string(buffer, FormatDouble(buffer, v));
}

std::string Float(float v) {
  char buffer[32];
  return std::string(buffer, FormatFloat(buffer, v));
}

TEST(ScalarTextTest, FloatingPointUsesTheRoundTripForm) {
  struct Case {
    double value;
    std::string_view text;
  };
  // Plain digits are used from 1e-4 to below 1e15, an exponent outside that range. Fifteen digits
  // of 1.0 / 3 do not read back to the same value, so 17 are written. Negative zero loses its
  // sign.
  for (Case c : {Case{0.1, "0.1"}, Case{1e-7, "1E-07"}, Case{1e21, "1E+21"}, Case{1e15, "1E+15"},
                 Case{1e14, "100000000000000"}, Case{1e-5, "1E-05"}, Case{1e-4, "0.0001"},
                 Case{1.0 / 3, "0.33333333333333331"}, Case{0.1 + 0.2, "0.30000000000000004"},
                 Case{-0.0, "0"}, Case{123, "123"}, Case{-2.5, "-2.5"}, Case{1e300, "1E+300"},
                 Case{5e-324, "4.94065645841247E-324"},
                 Case{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                 Case{std::numeric_limits<double>::infinity(), "Infinity"},
                 Case{-std::numeric_limits<double>::infinity(), "-Infinity"}}) {
    EXPECT_EQ(Double(c.value), c.text);
  }
  EXPECT_EQ(Float(0.1f), "0.1");
  EXPECT_EQ(Float(1.0f / 3), "0.333333343");
  EXPECT_EQ(Float(16777216.0f), "16777216");
  EXPECT_EQ(Float(1e10f), "1E+10");
}

// The round-trip form by its definition: 15 digits, or 17 when those do not read back.
std::string ReferenceDouble(double v) {
  for (int precision : {15, 17}) {
    char buffer[40];
    char* end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, precision).ptr;
    std::string text(buffer, end);
    // std::to_chars writes a small "e", while the expected form has a capital one.
    for (char& c : text) c = c == 'e' ? 'E' : c;
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // Seventeen significant digits identify a double, so the second round is accepted without a
    // match.
    if (back == v || precision == 17) return text;
  }
  return "";
}

TEST(ScalarTextTest, TheFastDoubleFormAgreesWithItsDefinition) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random();
    double v;
    // Even rounds use raw bits and so reach the whole exponent range; odd rounds make short
    // decimals such as 1234.5, the kind for which 15 digits are enough.
    if (i % 2 == 0) {
      std::memcpy(&v, &bits, sizeof v);
    } else {
      v = static_cast<double>(bits % 2000000) / std::pow(10.0, static_cast<double>(bits % 9));
    }
    // Zero is skipped because std::to_chars keeps the sign of -0.0 and FormatDouble does not;
    // infinities and NaN are spelled differently by the two.
    if (!std::isfinite(v) || v == 0) continue;
    ASSERT_EQ(Double(v), ReferenceDouble(v)) << std::hexfloat << v;
  }
}

// FormatInteger against std::to_chars, into a buffer whose bytes around the text stay untouched.
template <class T>
void ExpectToCharsText(T value) {
  char expected[24];
  size_t expectedLength = static_cast<size_t>(
      std::to_chars(expected, expected + sizeof expected, value).ptr - expected);
  // Room for 24 characters plus a guard byte on each side. The longest 64-bit text has 20.
  char buffer[26];
  std::memset(buffer, '#', sizeof buffer);
  size_t length = FormatInteger(buffer + 1, value);
  // The length must be right before it is used as an index for the guard byte below, hence ASSERT.
  // The unary plus makes one-byte values print as numbers.
  ASSERT_EQ(std::string_view(buffer + 1, length), std::string_view(expected, expectedLength))
      << sizeof(T) << "-byte value " << +value;
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(buffer[length + 1], '#');
}

template <class T>
void ExpectEdgeValues() {
  using L = std::numeric_limits<T>;
  for (T v : {T{0}, T{1}, L::max(), static_cast<T>(L::max() - 1), L::min(),
              static_cast<T>(L::min() + 1)}) {
    ExpectToCharsText(v);
  }
  if constexpr (std::is_signed_v<T>) ExpectToCharsText(T{-1});
  // Each power of ten in range, one below and one above it, and their negatives.
  for (uint64_t power = 1; power <= static_cast<uint64_t>(L::max()) / 10 * 10 && power != 0;
       power = power <= UINT64_MAX / 10 ? power * 10 : 0) {
    // For int8_t the powers are 1, 10 and 100. For uint64_t the last is 10^19, where another
    // multiplication would overflow, so power becomes 0 and ends the loop.
    for (uint64_t v : {power - 1, power, power + 1}) {
      if (v > static_cast<uint64_t>(L::max())) continue;
      ExpectToCharsText(static_cast<T>(v));
      // The negation promotes narrow types to int, so the result is cast back to T.
      if constexpr (std::is_signed_v<T>) ExpectToCharsText(static_cast<T>(-static_cast<T>(v)));
    }
  }
}

TEST(ScalarTextTest, IntegersGiveTheTextOfToChars) {
  ExpectEdgeValues<int8_t>();
  ExpectEdgeValues<uint8_t>();
  ExpectEdgeValues<int16_t>();
  ExpectEdgeValues<uint16_t>();
  ExpectEdgeValues<int32_t>();
  ExpectEdgeValues<uint32_t>();
  ExpectEdgeValues<int64_t>();
  ExpectEdgeValues<uint64_t>();
  // The counter is wider than int16_t; an int16_t could never exceed INT16_MAX and the loop would
  // not end.
  for (int32_t v = INT16_MIN; v <= INT16_MAX; ++v) ExpectToCharsText(static_cast<int16_t>(v));
  // Random bits cut to a random width, so that every digit count is met often.
  std::mt19937_64 random(20261228);
  for (int i = 0; i < 200'000; ++i) {
    uint64_t bits = random() >> (random() % 64);
    ExpectToCharsText(bits);
    ExpectToCharsText(static_cast<int64_t>(bits));
    // Subtracting in unsigned arithmetic wraps without undefined behaviour and yields the negative
    // counterpart.
    ExpectToCharsText(static_cast<int64_t>(0 - bits));
    ExpectToCharsText(static_cast<uint32_t>(bits));
    ExpectToCharsText(static_cast<int32_t>(static_cast<uint32_t>(bits)));
  }
}

TEST(ScalarTextTest, Base64BothWays) {
  // Lengths 0 to 6 cover each remainder of division by three, and so texts with no, one and two
  // padding signs.
  for (std::string_view text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
    std::string b64 = ToBase64(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::vector<uint8_t> back = FromBase64(b64);
    EXPECT_EQ(std::string(back.begin(), back.end()), text) << b64;
  }
  EXPECT_EQ(ToBase64(reinterpret_cast<const uint8_t*>("\xfb\xff"), 2), "+/8=");
  std::vector<uint8_t> spaced = FromBase64(" Zm9v\r\nYmE= ");
  EXPECT_EQ(std::string(spaced.begin(), spaced.end()), "fooba");
  // In turn: too short a group, padding after a full group, padding in the middle, a character
  // outside the alphabet, and three padding signs.
  for (std::string_view bad : {"Zm9", "Zm9v=", "Zm=v", "Zm9*", "Z==="}) {
    EXPECT_THROW(FromBase64(bad), base::FormatException) << bad;
  }
}

}  // namespace
}  // namespace json::scalar_text
