#include "platform/http/text_encoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/exceptions.h"

namespace platform::http {
namespace {

std::vector<std::uint8_t> EncodedBytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(TextEncodingTest, CharsetComesFromTheExactParameterName) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"text/html; charset=utf-8", "utf-8"},
      {"text/html;charset=ISO-8859-1;format=x", "ISO-8859-1"},
      {"text/html; charset=koi8-r trailing", "koi8-r"},
      {"text/html; charset=\"utf-8\"", ""},  // the quote ends the value at once
      {"text/html; CharSet=utf-8", ""},
      {"text/html", ""},
      {"", ""},
  };
  for (const auto& [contentType, charset] : cases) {
    EXPECT_EQ(CharsetFromContentType(contentType), charset) << contentType;
  }
}

TEST(TextEncodingTest, DecodesToUtf8WithoutTheMarkAndReplacesInvalidInput) {
  struct Case {
    std::string charset;
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases{
      {"", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"utf-8", "\xEF\xBB\xBF{}", "{}"},
      {"UTF-8",
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"utf-8", "a\xC3", "a\xEF\xBF\xBD"},  // cut in a sequence
      {"iso-8859-1", "caf\xE9", "caf\xC3\xA9"},
      {"windows-1251", "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},
      {"utf-16", std::string("\xFF\xFE{\0}\0", 6), "{}"},
      {"UTF-16BE", std::string("\xFE\xFF\0{\0}", 6), "{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextEncoding::GetEncoding(c.charset).Decode(EncodedBytes(c.bytes)), c.text)
        << c.charset;
  }
}

// Every invalid sequence is U+FFFD: in UTF-8 one per maximal invalid subpart (lead bytes F5 and
// above, code points above U+10FFFF, surrogates and 5-byte forms included), in UTF-16 and UTF-32
// one per invalid unit, so a lone surrogate leaves the text after it intact.
TEST(TextEncodingTest, InvalidSequencesBecomeOneReplacementEach) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string charset;
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases{
      {"utf-8", "\xF5\x80\x80\x80", r + r + r + r},
      {"utf-8",
       "\xF7\xBF\xBF\xBF"
       "a",
       r + r + r + r + "a"},
      {"utf-8", "\xF8\x88\x80\x80\x80", r + r + r + r + r},  // a 5-byte form
      {"utf-8", "\xF4\x90\x80\x80", r + r + r + r},          // U+110000
      {"utf-8", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},     // U+10FFFF
      {"utf-8", "\xED\xA0\x80", r + r + r},                  // a surrogate
      {"utf-8", "\xC0\xAF", r + r},                          // overlong
      {"utf-8",
       "\xE2\x82"
       "x",
       r + "x"},  // cut short: one subpart
      {"utf-8", "\xF0\x9F\x98", r},
      {"utf-8", "\xEF\xBF\xBD", r},  // U+FFFD itself
      {"UTF-16LE",
       std::string("A\0\x00\xD8"
                   "B\0C\0D\0",
                   10),
       "A" + r + "BCD"},
      {"utf-16",
       std::string("\xFF\xFE"
                   "A\0\x00\xD8"
                   "B\0C\0D\0",
                   12),
       "A" + r + "BCD"},
      {"UTF-16BE", std::string("\0A\xD8\x00\0B", 6), "A" + r + "B"},
      {"UTF-16LE",
       std::string("\x00\xDC"
                   "B\0",
                   4),
       r + "B"},                                             // a lone low surrogate
      {"UTF-16LE", std::string("A\0\x00\xD8", 4), "A" + r},  // cut short at the end
      {"UTF-32LE",
       std::string("\0\0\x11\0"
                   "A\0\0\0",
                   8),
       r + "A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextEncoding::GetEncoding(c.charset).Decode(EncodedBytes(c.bytes)), c.text)
        << c.charset << " " << testing::PrintToString(c.bytes);
  }
}

TEST(TextEncodingTest, MarksAndNames) {
  EXPECT_TRUE(TextEncoding::GetEncoding("utf8").IsUtf8());
  EXPECT_FALSE(TextEncoding::GetEncoding("latin1").IsUtf8());
  EXPECT_EQ(TextEncoding::Utf8().PreambleLength(EncodedBytes("\xEF\xBB\xBFx")), 3u);
  EXPECT_EQ(TextEncoding::Utf8().PreambleLength(EncodedBytes("\xEF\xBB")), 0u);
  EXPECT_EQ(TextEncoding::GetEncoding("ISO-8859-1").PreambleLength(EncodedBytes("\xEF\xBB\xBF")),
            0u);
  for (const char* name : {"no-such-charset", "UTF-8//TRANSLIT", "utf 8"}) {
    EXPECT_THROW(TextEncoding::GetEncoding(name), base::ArgumentException) << name;
  }
}

}  // namespace
}  // namespace platform::http
