/*
 * Checks that writing to a UTF-16 buffer and writing to a UTF-8 string give the same JSON, and
 * that the buffer calls handle positions and failures as promised. Most tests write one value
 * through both outputs, convert the buffer text to UTF-8 and compare. The rest read from an
 * offset, append to text already in a buffer, or use characters that the two encodings cannot hold
 * alike.
 */
#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/utf16.h"
#include "json/json_main.h"

namespace json {
namespace {

using namespace std::string_literals;

enum class Color : uint16_t { Red = 1, Blue = 65535 };

struct Everything {
  bool Flag = true;
  int8_t Small = -5;
  uint64_t Big = UINT64_MAX;
  double Real = 1.0 / 3;
  float Single = 0.1f;
  Color Tint = Color::Blue;
  // Mixes characters that need escapes with a raw control byte, a two-byte character and a
  // four-byte one, which takes a surrogate pair in the UTF-16 buffer.
  std::string Text = "q\"\\\t\x01\xC3\xA9\xF0\x9F\x98\x80"s;
  char16_t Unit = u'\n';
  std::vector<char16_t> Units{u'a', u'"'};
  std::vector<uint8_t> Bytes{1, 2, 3, 250};
  std::optional<std::string> Missing;
  std::vector<std::optional<int32_t>> Items{1, std::nullopt};
  std::list<std::string> Names{"x", "y\n"};
  base::Dictionary<std::string, int32_t> ByText{{"k\"", 1}};
  base::Dictionary<Color, bool> ByEnum{{Color::Red, true}};
  std::deque<double> Reals{1e21, -0.0};
  JSON_RECORD(Everything, JF(Flag, "f"), JF(Small, "s"), JF(Big, "b"), JF(Real, "r"),
              JF(Single, "g"), JF(Tint, "c"), JF(Text, "t"), JF(Unit, "u"), JF(Units, "us"),
              JF(Bytes, "y"), JF(Missing, "m"), JF(Items, "i"), JF(Names, "n"), JF(ByText, "bt"),
              JF(ByEnum, "be"), JF(Reals, "rs"));
};

struct Loop {
  int32_t Id = 0;
  std::shared_ptr<Loop> Next;
  JSON_RECORD(Loop, JF(Id, "i"), JF(Next, "n"));
};

TEST(BufferRoadTest, BothOutputsWriteTheSameText) {
  Everything value;
  std::string text = ToJsonStr(value);
  // Spells out forms that a comparison of the two outputs alone could not check: booleans are 1 or
  // 0, bytes are base64, enum values and enum keys are numbers, and -0.0 loses its sign. The empty
  // optional member "m" is left out, while an empty optional inside a list is written as null to
  // keep its place.
  EXPECT_EQ(text,
            "{\"f\":1,\"s\":-5,\"b\":18446744073709551615,\"r\":0.33333333333333331,\"g\":0.1,"
            "\"c\":65535,"
            "\"t\":\"q\\\"\\\\\\t\x01\xC3\xA9\xF0\x9F\x98\x80\",\"u\":\"\\n\",\"us\":\"a\\\"\","
            "\"y\":\"AQID+g==\","
            "\"i\":[1,null],\"n\":[\"x\",\"y\\n\"],\"bt\":{\"k\\\"\":1},\"be\":{\"1\":1},\"rs\":["
            "1E+21,0]}");
  TextBuffer buffer = ToJson(value);
  EXPECT_EQ(base::ToUtf8(buffer.ToString()), text);
  EXPECT_EQ(ToJsonStr(*FromJson<Everything>(buffer)), text);
  EXPECT_EQ(base::ToUtf8(ToJson(value).ToString()),
            base::ToUtf8(JsonCore::SerializeT(value).ToString()));
}

struct Sized {
  std::vector<std::string> Names;
  std::vector<int64_t> Numbers;
  JSON_RECORD(Sized, JF(Names, "n"), JF(Numbers, "x"));
};

// The string output sizes each text from the last one of its type and grows in steps past it:
// texts shorter and far longer than the last come out as the buffer output writes them.
TEST(BufferRoadTest, TextsLongerAndShorterThanTheLastOfTheirType) {
  for (size_t count : {3U, 40'000U, 1U, 0U, 90'000U, 39'999U, 7U}) {
    SCOPED_TRACE(count);
    Sized value;
    for (size_t i = 0; i < count; ++i) {
      // Lengths run from 0 to 36, and each fifth text, from the first on, ends in two characters
      // that need escapes.
      value.Names.push_back(std::string(i % 37, 'a') + (i % 5 == 0 ? "\"\n" : ""));
      // Negative up to i = 11 (121 * 7919 is below a million), positive from i = 12, so both signs
      // and many digit counts occur.
      value.Numbers.push_back(static_cast<int64_t>(i * i * 7919) - 1'000'000);
    }
    std::string text = ToJsonStr(value);
    EXPECT_EQ(text, base::ToUtf8(ToJson(value).ToString()));
    EXPECT_EQ(text.back(), '}');
  }
}

TEST(BufferRoadTest, ReadsFromAStartPositionAndCountsIndicesFromTheBufferStart) {
  TextBuffer buffer(u"\u00e9\u00e9{\"i\":3}");
  EXPECT_EQ(FromJson<Loop>(buffer, 2)->Id, 3);
  // Starting exactly at the end counts as absent text; only a start past the end throws.
  EXPECT_FALSE(FromJson<Loop>(buffer, buffer.Length()).has_value());
  EXPECT_THROW(FromJson<Loop>(buffer, buffer.Length() + 1), base::ArgumentOutOfRangeException);
  TextBuffer bad(u"\u00e9[}");
  try {
    FromJson<std::vector<int32_t>>(bad, 1);
    FAIL();
  } catch (const JsonException& e) {
    // The brace is at buffer index 2 and the message gives the position after it. Counted from the
    // start position 1, it would be 2.
    EXPECT_STREQ(e.what(), "Unrecognized JSON token at index 3");
  }
  std::any any = FromJson(buffer, TypeHandle::Of<Loop>(), 2);
  EXPECT_EQ(std::any_cast<Loop>(any).Id, 3);
}

TEST(BufferRoadTest, AFailedAppendLeavesTheBufferAsItWas) {
  TextBuffer buffer(u"[");
  AppendJson(buffer, int32_t{1}).Append(u',');
  auto loop = std::make_shared<Loop>();
  loop->Next = loop;
  EXPECT_THROW(AppendJson(buffer, *loop), JsonException);
  // Breaks the cycle so that the shared pointer can free the node.
  loop->Next.reset();
  EXPECT_EQ(buffer.ToString(), u"[1,");
}

struct WithBuffer {
  TextBuffer Buf;
  JSON_RECORD(WithBuffer, JF(Buf, "b"));
};

TEST(BufferRoadTest, LoneSurrogatesStayInBuffersAndBecomeReplacementsInUtf8) {
  WithBuffer w;
  w.Buf.Append(u'\xD800').Append(u'x');
  EXPECT_EQ(ToJson(w).ToString(), u"{\"b\":\"\xD800x\"}");
  // UTF-8 cannot carry half a surrogate pair, so U+FFFD (EF BF BD) takes its place.
  EXPECT_EQ(ToJsonStr(w), "{\"b\":\"\xEF\xBF\xBDx\"}");
}

}  // namespace
}  // namespace json
