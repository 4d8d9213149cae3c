/*
 * Checks the conversions between UTF-8 and UTF-16 on valid, truncated and malformed input. Bad
 * input never fails a conversion: it turns into U+FFFD, and the cases fix how many replacements
 * each bad sequence gives. The functions are also checked against each other, by length and by
 * round trip.
 */
#include "base/utf16.h"

#include <gtest/gtest.h>

namespace base {
namespace {

struct Utf8Case {
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf16Test, DecodesUtf8WithMaximalSubpartReplacement) {
  // Some literals are split in two because a hex escape takes in every hex digit after it, so an
  // "a" written directly behind \x98 would become part of the number.
  const Utf8Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"\x80", u"\uFFFD"},                                // stray continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // C0 never starts a sequence
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong: E0 needs A0..BF
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF0\x9F\x98", u"\uFFFD"},                        // truncated: one replacement
      {"\xF0\x9F\x98"
       "a",
       u"\uFFFDa"},
      {"\xE2\x82"
       "\xE2\x82\xAC",
       u"\uFFFD\u20AC"},
      {"\xF5\xFF", u"\uFFFD\uFFFD"},
      {"a\xC3", u"a\uFFFD"},
  };
  for (const Utf8Case& c : cases) {
    // Printing through gtest escapes the raw bytes, so a failing case can be read in the log.
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(ToUtf16(c.utf8), c.utf16);
    // The length counts UTF-16 units, replacements included: the four bytes of U+1F600 count 2,
    // and C0 AF counts 2 as well.
    EXPECT_EQ(Utf16Length(c.utf8), c.utf16.size());
  }
}

TEST(Utf16Test, ValidUtf8ReplacesTheSameSubparts) {
  for (std::string_view bytes :
       {"", "abc", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "\xE0\x80\x80", "\xF5\x80", "a\xC3"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    // The round trip through UTF-16 gives the expected value, so both roads must replace the same
    // bytes.
    EXPECT_EQ(ToValidUtf8(bytes), ToUtf8(ToUtf16(bytes)));
  }
  // F8 cannot begin a sequence and the four bytes after it are stray continuations, so five bytes
  // give five replacements between a and z.
  EXPECT_EQ(ToValidUtf8("a\xF8\x88\x80\x80\x80z"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST(Utf16Test, EncodesUtf8AndReplacesLoneSurrogates) {
  EXPECT_EQ(ToUtf8(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8(std::u16string{0xDE00, u'a'}),
            "\xEF\xBF\xBD"
            "a");
  // The first high surrogate is replaced alone. The second must not be swallowed with it, since it
  // forms a valid pair with DE00.
  EXPECT_EQ(ToUtf8(std::u16string{0xD83D, 0xD83D, 0xDE00}), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
  std::string text = "mixed \xE2\x82\xAC and \xF0\x9F\x98\x80";
  EXPECT_EQ(ToUtf8(ToUtf16(text)), text);
}

}  // namespace
}  // namespace base
