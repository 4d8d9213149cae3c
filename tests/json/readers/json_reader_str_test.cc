#include "json/readers/json_reader_str.h"

#include <gtest/gtest.h>

#include <string>

namespace json {
namespace {

using namespace std::string_view_literals;

// A compact picture of a tree: texts in <>, so a number text and a string look alike.
std::string Render(const Value& v) {
  switch (v.GetKind()) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Bool:
      return v.AsBool() ? "true" : "false";
    case Value::Kind::Text:
      return "<" + v.AsText() + ">";
    case Value::Kind::Array: {
      std::string s = "[";
      for (const Value& item : v.AsArray()) s += (s.size() > 1 ? "," : "") + Render(item);
      return s + "]";
    }
    case Value::Kind::Object: {
      std::string s = "{";
      for (const auto& [key, item] : v.AsObject())
        s += (s.size() > 1 ? "," : "") + key + ":" + Render(item);
      return s + "}";
    }
  }
  return "?";
}

// The tree's picture, or "!" and the failure's message.
std::string ParseOutcome(std::string_view json) {
  try {
    return Render(JsonReaderStr(json).Parse());
  } catch (const JsonException& e) {
    return std::string("!") + e.what();
  }
}

std::string SkipOutcome(std::string_view json) {
  try {
    JsonReaderStr(json).Skip();
    return "ok";
  } catch (const JsonException& e) {
    return std::string("!") + e.what();
  }
}

struct Case {
  std::string_view json;
  std::string_view outcome;
};

TEST(JsonReaderStrTest, GrammarTolerancesAndMessages) {
  const Case cases[] = {
      {"", "null"},
      {" \t\r\n", "null"},
      {"null", "null"},
      {"tru", "!Could not find JSON token at index 0"},
      {" [1,x]", "!Could not find JSON token at index 4"},
      {"[nul]", "!Could not find JSON token at index 1"},
      {"\xEF\xBB\xBF{}", "!Could not find JSON token at index 0"},
      {"\v1", "!Could not find JSON token at index 0"},
      {"[1,2", "!Reached end of JSON text unexpectedly"},
      {"{\"a\" 1}", "!Expected colon at index 6"},
      {"[}", "!Unrecognized JSON token at index 2"},
      {"{\"a\":]}", "!Unrecognized JSON token at index 6"},
      {"[\"abc", "!Unexpectedly reached end of JSON text"},
      {"\"ab\\", "!Unexpectedly reached end of JSON text"},
      {"[,1,,2,]", "[<1>,<2>]"},
      {"{\"a\":1 \"b\":2}", "{a:<1>,b:<2>}"},
      {"{\"a\":1,,\"b\":2,}", "{a:<1>,b:<2>}"},
      {"{,}", "{}"},
      {"[1 2]", "[<1>,<2>]"},
      {"{\"a\":1}xyz", "{a:<1>}"},
      {"{\"a\":1,\"a\":2}", "{a:<1>,a:<2>}"},
      {"{1\":2}", "{:<2>}"},
      {"[true,false,null]", "[true,false,null]"},
      {"[truex]", "!Could not find JSON token at index 5"},
      {"[-12.5e3,NaN,Infinity,12abc,1:2,+.5]", "[<-12.5e3>,<NaN>,<Infinity>,<12abc>,<1:2>,<+.5>]"},
      {"[\"\\u00e9\"]", "[<\xC3\xA9>]"},
      {"\"a\\qb\"", "<ab>"},
      {"\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"", "<\"/\\\b\f\n\r\t>"},
      {"\"\\a\\v\"", "<\a\v>"},
      {"\"raw\ttab\nline\x01\"", "<raw\ttab\nline\x01>"},
      {"\"\\u1\"", "<1>"},
      {"\"\\u12\"", "<12>"},
      {"\"\\u0041BC\"", "<ABC>"},
      {"\"\\u00zz\"", "<\0>"sv},  // digits that are not hex count as 0
      {"\"\\ud83d\\ude00\"", "<\xF0\x9F\x98\x80>"},
      {"\"\\ud83dx\"", "<\xEF\xBF\xBDx>"},
      {"\"\\ude00\"", "<\xEF\xBF\xBD>"},
      {"\"\\ud83d\\q\\ude00\"", "<\xF0\x9F\x98\x80>"},
      {"\"\xC3\xA9\xE2\x82\xAC\"", "<\xC3\xA9\xE2\x82\xAC>"},
      {"\"\xC3\xA9\" x", "<\xC3\xA9>"},
      {"[\"\xF0\x9F\x98\x80\",x]", "!Could not find JSON token at index 6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseOutcome(c.json), c.outcome) << c.json;
  }
}

TEST(JsonReaderStrTest, SkipStepsOverFourUnitsAfterEveryUnicodeEscape) {
  EXPECT_EQ(SkipOutcome("{\"x\":\"\\u1\"}"), "!Unexpectedly reached end of JSON text");
  EXPECT_EQ(ParseOutcome("{\"x\":\"\\u1\"}"), "{x:<1>}");
  EXPECT_EQ(SkipOutcome("[1,{\"a\":[true,\"\\u0041\"]},null]"), "ok");
  EXPECT_EQ(SkipOutcome(""), "ok");
  EXPECT_EQ(SkipOutcome("[}"), "!Unrecognized JSON token at index 2");
  EXPECT_EQ(SkipOutcome("{\"a\" 1}"), "!Expected colon at index 6");
}

TEST(JsonReaderStrTest, IndicesCountUtf16UnitsFromTheStartOfTheSource) {
  // "é" is one unit, "😀" two; the start position does not shift the index.
  EXPECT_EQ(ParseOutcome("[\"\xC3\xA9\xF0\x9F\x98\x80\",}"), "!Unrecognized JSON token at index 8");
  try {
    JsonReaderStr reader("  [x]", 2);
    reader.Parse();
    FAIL();
  } catch (const JsonException& e) {
    EXPECT_STREQ(e.what(), "Could not find JSON token at index 3");
  }
}

TEST(JsonReaderStrTest, ParseUnicodeAddsTheFourDigits) {
  EXPECT_EQ(JsonReaderStr::ParseUnicode(u'0', u'0', u'e', u'9'), 0xE9);
  EXPECT_EQ(JsonReaderStr::ParseUnicode(u'F', u'f', u'F', u'f'), 0xFFFF);
  EXPECT_EQ(JsonReaderStr::ParseUnicode(u'x', u'1', u'g', u'2'), 0x0102);
}

TEST(JsonReaderStrTest, NestingDeeperThanTheLimitFails) {
  std::string ok(MaxNestingDepth, '[');
  ok += std::string(MaxNestingDepth, ']');
  EXPECT_EQ(ParseOutcome(ok).substr(0, 2), "[[");
  std::string deep(100000, '[');
  std::string expected = "!JSON nesting depth exceeds 512 at index 513";
  EXPECT_EQ(ParseOutcome(deep), expected);
  EXPECT_EQ(SkipOutcome(deep), expected);
  // A key is read as a string from just past the token, whatever the token was.
  EXPECT_EQ(ParseOutcome(std::string(100000, '{')), "!Unexpectedly reached end of JSON text");
  std::string objects;
  for (int i = 0; i < 1000; ++i) objects += "{\"a\":";
  EXPECT_EQ(ParseOutcome(objects), "!JSON nesting depth exceeds 512 at index 2561");
}

// The wide scans look at 16 bytes a step and hand the tail to a plain loop: every place of the
// stop byte relative to a block, and the end of the text inside a block, must give what the
// byte-at-a-time grammar gives.
TEST(JsonReaderStrTest, StopsAtEveryPlaceOfABlockAndAtItsEnd) {
  for (size_t n = 0; n < 40; ++n) {
    std::string run(n, 'x');
    std::string blanks;
    for (size_t i = 0; i < n; ++i) blanks += " \n\r\t"[i % 4];
    // A quotation mark, then an escape, after n plain bytes; the same inside white space.
    EXPECT_EQ(ParseOutcome("\"" + run + "\""), "<" + run + ">") << n;
    EXPECT_EQ(ParseOutcome("[\"" + run + "\\n" + run + "\"]"), "[<" + run + "\n" + run + ">]") << n;
    EXPECT_EQ(ParseOutcome(blanks + "[" + blanks + "1" + blanks + "," + blanks + "true]"),
              "[<1>,true]")
        << n;
    EXPECT_EQ(ParseOutcome("\"" + run), "!Unexpectedly reached end of JSON text") << n;
    EXPECT_EQ(ParseOutcome("\"" + run + "\\"), "!Unexpectedly reached end of JSON text") << n;
    EXPECT_EQ(ParseOutcome("[" + blanks), "!Reached end of JSON text unexpectedly") << n;
    EXPECT_EQ(SkipOutcome("[\"" + run + "\\\"\"" + blanks + "]"), "ok") << n;
    EXPECT_EQ(SkipOutcome("\"" + run), "!Unexpectedly reached end of JSON text") << n;
    // Index after a long run of white space and a long string.
    EXPECT_EQ(ParseOutcome(blanks + "[\"" + run + "\"" + blanks + "x]"),
              "!Could not find JSON token at index " + std::to_string(3 * n + 3))
        << n;
  }
  // Bytes of every value around the stop bytes: only quotation mark and backslash stop a string
  // (high bytes and control units pass through), only the four blanks are white space.
  std::string all;
  for (int b = 1; b < 256; ++b) {
    if (b != '"' && b != '\\') all += static_cast<char>(b);
  }
  EXPECT_EQ(ParseOutcome("\"" + all + "\""), "<" + all + ">");
  EXPECT_EQ(ParseOutcome("\f1"), "!Could not find JSON token at index 0");
}

}  // namespace
}  // namespace json

#include "json/readers/json_reader.h"

namespace json {
namespace {

TEST(JsonReaderTest, ReadsABufferFromItsStartPosition) {
  TextBuffer buffer(u"\u00e9x[1,\"\u00e9\"]");
  EXPECT_EQ(Render(JsonReader(&buffer, 2).Parse()), "[<1>,<\xC3\xA9>]");
  TextBuffer bad(u"xx[1,\u00e9]");
  try {
    JsonReader(&bad, 2).Parse();
    FAIL();
  } catch (const JsonException& e) {
    EXPECT_STREQ(e.what(), "Could not find JSON token at index 5");
  }
  EXPECT_TRUE(JsonReader(nullptr).Parse().IsNull());
  EXPECT_THROW(JsonReader(&bad, 9), base::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace json
