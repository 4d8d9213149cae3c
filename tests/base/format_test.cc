/*
 * Checks composite formatting, in which items of the form {index,width:spec} are filled from typed
 * arguments. Most cases are tables that pair a formatted result with the text it must equal. The
 * static assertions run the composite walker as a constant expression, while composites known only
 * at run time, and erased arguments, report their errors as FormatException. The last case covers
 * specs that look like a standard one but are read as custom patterns.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "base/guid.h"

namespace base {
namespace {

// The text field holds the actual result, formatted while the table is built. An exception from
// any row therefore ends the test before the first comparison.
struct SpecCase {
  std::string text;
  std::string expected;
};

TEST(FormatTest, IntegerSpecs) {
  // Negative hex values use the width of the argument's type: -1 gives eight digits as int and
  // four as int16_t. D5 counts digits without the sign, so -42 becomes "-00042". A comma at the
  // end of the digits divides by 1000, which turns 12345 into 12, and '#' drops a zero, which
  // leaves an empty text for 0.
  const SpecCase cases[] = {
      {Format("{0}", 42), "42"},
      {Format("{0}", -42), "-42"},
      {Format("{0}", INT64_MIN), "-9223372036854775808"},
      {Format("{0}", UINT64_MAX), "18446744073709551615"},
      {Format("{0:00}", 7), "07"},
      {Format("{1:00}", 0, 123), "123"},
      {Format("{0:D5}", -42), "-00042"},
      {Format("{0:x2}", 10), "0a"},
      {Format("{0:X}", 255), "FF"},
      {Format("{0:x}", -1), "ffffffff"},
      {Format("{0:x}", int16_t{-1}), "ffff"},
      {Format("{0:x}", int64_t{-2}), "fffffffffffffffe"},
      {Format("{0:N2}", 1234567), "1,234,567.00"},
      {Format("{0:N0}", -1234), "-1,234"},
      {Format("{0:F2}", 5), "5.00"},
      {Format("{0:0.##}", 3), "3"},
      {Format("{0:#.#}", 0), ""},
      {Format("{0:#,##0}", 1234567), "1,234,567"},
      {Format("{0:0%}", 1), "100%"},
      {Format("{0:0,}", 12345), "12"},
      {Format("{0:'#'0}", 5), "#5"},
      {Format("{0}", uint8_t{200}), "200"},
  };
  for (const SpecCase& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(FormatTest, FloatingSpecs) {
  // Without a spec a float keeps at most seven significant digits, so 16777216 becomes
  // 1.677722E+07 while 1234567 is printed in full. Plain notation holds down to 0.0001, and
  // 0.00001 turns to an exponent. With F2, -0.001 rounds to zero and loses its sign. In "00.0",
  // -1.25 rounds away from zero to 1.3 and is padded to "-01.3".
  const SpecCase cases[] = {
      {Format("{0}", 0.1), "0.1"},
      {Format("{0}", 1.0 / 3), "0.3333333333333333"},
      {Format("{0}", 1e15), "1E+15"},
      {Format("{0}", 123456789012345.0), "123456789012345"},
      {Format("{0}", 0.0001), "0.0001"},
      {Format("{0}", 0.00001), "1E-05"},
      {Format("{0}", -2.5e-300), "-2.5E-300"},
      {Format("{0}", 0.0), "0"},
      {Format("{0}", 0.1f), "0.1"},
      {Format("{0}", 1.0f / 3), "0.3333333"},
      {Format("{0}", 16777216.0f), "1.677722E+07"},
      {Format("{0}", 1234567.0f), "1234567"},
      {Format("{0}", 0.35f), "0.35"},
      {Format("{0:R}", 0.1f), "0.1"},
      {Format("{0:G3}", 3.14159), "3.14"},
      {Format("{0:F2}", 3.14159), "3.14"},
      {Format("{0:F2}", 0.125), "0.13"},  // half away from zero
      {Format("{0:F0}", 2.5), "3"},
      {Format("{0:F2}", -0.001), "0.00"},
      {Format("{0:F1}", 9.96), "10.0"},
      {Format("{0:N2}", 1234567.891), "1,234,567.89"},
      {Format("{0:N2}", -0.5), "-0.50"},
      {Format("{0:0.##}", 1.5), "1.5"},
      {Format("{0:0.##}", 2.0), "2"},
      {Format("{0:0.##}", 2.999), "3"},
      {Format("{0:#.#}", 0.54), ".5"},
      {Format("{0:0.00}", 1.005f), "1.01"},  // float digits first: 1.005000
      {Format("{0:0.00}", 12.3), "12.30"},
      {Format("{0:00.0}", -1.25), "-01.3"},
      {Format("{0:0.0%}", 0.256), "25.6%"},
      {Format("{0}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {Format("{0}", -std::numeric_limits<double>::infinity()), "-Infinity"},
      {Format("{0:F2}", std::numeric_limits<float>::infinity()), "Infinity"},
  };
  for (const SpecCase& c : cases) EXPECT_EQ(c.text, c.expected);
}

struct Named {
  std::string ToString() const { return "named"; }
};

// Color has no ToString and prints its number, 2; CmdState has the free function below and prints
// a name.
enum class Color { Red = 2 };
enum class CmdState { Inactive, Running };
std::string_view ToString(CmdState state) {
  return state == CmdState::Inactive ? "Inactive" : "Running";
}

TEST(FormatTest, OtherValuesAndComposition) {
  EXPECT_EQ(Format("{0} {1} {2} {3} {4}", true, false, 'c', "text", std::string("str")),
            "True False c text str");
  EXPECT_EQ(Format("{0}/{1}/{2}", Named{}, Color::Red, CmdState::Running), "named/2/Running");
  EXPECT_EQ(Format("{0:HH:mm:ss.fff}", DateTime(2020, 1, 2, 3, 4, 5, 6)), "03:04:05.006");
  EXPECT_EQ(Format("{0}", Guid()), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(Format("{0}", TimeSpan::FromSeconds(61)), "00:01:01");
  EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
  // Doubled braces are literal ones, so "{{{0}}}" reads as a brace, the item and a brace, giving
  // "{5}".
  EXPECT_EQ(Format("{{{0}}} }} {{", 5), "{5} } {");
  // A positive width aligns right and a negative one left. Width counts characters and not bytes:
  // the accented letter takes two bytes but still gets two spaces in a width of 3.
  EXPECT_EQ(Format("[{0,5}] [{0,-5}] [{1,3}] [{2,4:0.0}]", 42, "\xC3\xA9", 1.25),
            "[   42] [42   ] [  \xC3\xA9] [ 1.3]");
  EXPECT_EQ(Format("[{0 , 4 }]", 1), "[   1]");
  EXPECT_EQ(Format("no items"), "no items");
}

// What the compile-time check of a composite decides, evaluated as a constant.
constexpr bool Accepts(std::string_view composite, size_t argCount) {
  // Literal text is ignored here. An item whose index has no argument makes its callback return
  // false, and the whole walk then fails.
  return detail::WalkComposite(
      composite, [](std::string_view) {},
      [argCount](const detail::FormatItem& item) { return item.index < argCount; });
}

static_assert(Accepts("{0}", 1) && Accepts("{1}{0}", 2) && Accepts("{0,-5:0.0}", 1));
static_assert(Accepts("{{}}", 0) && Accepts("[{0 , 4 }]", 1) && Accepts("no items", 0));
static_assert(!Accepts("{2}", 2) && !Accepts("{0}", 0) && !Accepts("{0} {1}", 1));
static_assert(!Accepts("{", 1) && !Accepts("}", 1) && !Accepts("{0", 1) && !Accepts("{a}", 1));
static_assert(!Accepts("{}", 1) && !Accepts("{0:x", 1) && !Accepts("{0,}", 1));
static_assert(!Accepts("{0,-}", 1) && !Accepts("{0:{0}}", 1) && !Accepts("x}y", 1));
// Argument 0 exists in the second check, so only a limit on the width itself can refuse it.
static_assert(!Accepts("{1000000}", 2) && !Accepts("{0,1000000}", 1));

TEST(FormatTest, RuntimeFormatsThrowWhenMalformed) {
  // The last four entries have balanced braces. "{1}" fails for want of a second argument, and the
  // other three fail on their spec text, such as the quote that is never closed.
  const char* bad[] = {"{",     "}",       "{0",  "{a}", "{}",    "{0:x",    "{0,}",
                       "{0,-}", "{0:{0}}", "x}y", "{1}", "{0:Z}", "{0:0a0}", "{0:'0}"};
  for (const char* composite : bad)
    EXPECT_THROW(Format(RuntimeFormat(composite), 1), FormatException) << composite;
  // D and X take integers only. The composite itself is well formed, so the mismatch with a double
  // shows up when the value is formatted.
  EXPECT_THROW(Format("{0:X}", 1.5), FormatException);
  EXPECT_THROW(Format("{0:D}", 1.5), FormatException);
  std::string fromData = "{0} of {1}";
  EXPECT_EQ(Format(RuntimeFormat(fromData), 2, 3), "2 of 3");
  EXPECT_THROW(Format(RuntimeFormat(fromData), 2), FormatException);
}

// Erased arguments, for interfaces that look the composite up themselves (localized texts).
TEST(FormatTest, ErasedArgumentsFormatAsTheTypedOnes) {
  std::string name = "Ann";
  EXPECT_EQ(FormatErased("{1} has {0:F1}", {MakeFormatArg(2.25), MakeFormatArg(name)}),
            Format("{1} has {0:F1}", 2.25, name));
  // Index 1 needs two arguments and one is given; with erased arguments this is found at run time.
  EXPECT_THROW(FormatErased("{1}", {MakeFormatArg(1)}), FormatException);
}

// A precision is one or two digits. Any other text after the letter makes the spec a custom
// pattern: with no digit placeholder it is its literal text, signed when the value rounds to a
// nonzero integer; with one, the literal text goes around the digits.
TEST(FormatTest, SpecsThatAreNotAStandardPrecisionArePatterns) {
  // "F-5" has no placeholder, so only the sign depends on the value: -1.5 rounds to -2 and gets a
  // minus, while -0.4 rounds to zero and gets none. With a percent sign, -0.005 is scaled to -0.5
  // and rounds away from zero to -1, so it is signed. In "F-0" the 0 is a placeholder, and -3.7
  // gives "-F-4". NaN and strings ignore the pattern.
  const SpecCase cases[] = {
      {Format("{0:F-5}", 5), "F-5"},
      {Format("{0:F-5}", -5), "-F-5"},
      {Format("{0:F-5}", 1.25), "F-5"},
      {Format("{0:F-5}", -1.5), "-F-5"},
      {Format("{0:F-5}", -0.4), "F-5"},
      {Format("{0:N-2}", 1234567.891), "N-2"},
      {Format("{0:D-3}", 7), "D-3"},
      {Format("{0:D-3}", 7.0), "D-3"},
      {Format("{0:X-1}", 255), "X-1"},
      {Format("{0:F+2}", 3), "F+2"},
      {Format("{0:F 2}", 3), "F 2"},
      {Format("{0:F123}", 3), "F123"},
      {Format("{0:F-5%}", -0.004), "F-5%"},  // -0.4 after the percent scaling
      {Format("{0:F-5%}", -0.005), "-F-5%"},
      {Format("{0:F-0}", 5), "F-5"},
      {Format("{0:F-0}", -3.7), "-F-4"},
      {Format("{0:F-5}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {Format("{0:F-5}", "text"), "text"},
      {Format("{0:F99}", 0.5).substr(0, 4), "0.50"},
      {Format("{0:D01}", 7), "7"},
      {Format("{0:F02}", 1.0), "1.00"},
  };
  for (const SpecCase& c : cases) EXPECT_EQ(c.text, c.expected);
  // Points and commas outside a run of placeholders are not supported here.
  for (const char* spec : {"{0:F.5}", "{0:F,5}", "{0:F-5.}"}) {
    // Each spec is tried with an int and a double, as both kinds of argument must refuse it.
    EXPECT_THROW(Format(RuntimeFormat(spec), 5), FormatException) << spec;
    EXPECT_THROW(Format(RuntimeFormat(spec), 5.0), FormatException) << spec;
  }
}

}  // namespace
}  // namespace base
