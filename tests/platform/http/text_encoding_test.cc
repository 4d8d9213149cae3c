#include "platform/http/text_encoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/exceptions.h"

namespace platform::http {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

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
    EXPECT_EQ(TextEncoding::GetEncoding(c.charset).Decode(Bytes(c.bytes)), c.text) << c.charset;
  }
}

TEST(TextEncodingTest, MarksAndNames) {
  EXPECT_TRUE(TextEncoding::GetEncoding("utf8").IsUtf8());
  EXPECT_FALSE(TextEncoding::GetEncoding("latin1").IsUtf8());
  EXPECT_EQ(TextEncoding::Utf8().PreambleLength(Bytes("\xEF\xBB\xBFx")), 3u);
  EXPECT_EQ(TextEncoding::Utf8().PreambleLength(Bytes("\xEF\xBB")), 0u);
  EXPECT_EQ(TextEncoding::GetEncoding("ISO-8859-1").PreambleLength(Bytes("\xEF\xBB\xBF")), 0u);
  for (const char* name : {"no-such-charset", "UTF-8//TRANSLIT", "utf 8"}) {
    EXPECT_THROW(TextEncoding::GetEncoding(name), base::ArgumentException) << name;
  }
}

}  // namespace
}  // namespace platform::http
