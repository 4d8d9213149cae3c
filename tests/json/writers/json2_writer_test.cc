/*
 * Compares the exact JSON that two writers produce for nested records, maps, escaped text, stacks
 * and enums. Json2WriterStr returns a string, while Json2Writer fills a TextBuffer of UTF-16 text,
 * and they differ in a few places that are pinned here, such as an absent text in a map.
 */
#include "json/writers/json2_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stack>
#include <string>

#include "base/dictionary.h"

namespace json {
namespace {

struct Level {
  std::optional<std::string> Text;
  std::shared_ptr<Level> Inner;
  JSON_RECORD(Level, JF(Text, "t"), JF(Inner, "i"));
};

// Builds from the inside out, each new record taking the previous one as Inner, so the last one
// made is the outermost. Chain(0) returns null and must not be dereferenced.
std::shared_ptr<Level> Chain(int records) {
  std::shared_ptr<Level> top;
  for (int i = 0; i < records; ++i) {
    auto level = std::make_shared<Level>();
    level->Inner = top;
    top = level;
  }
  return top;
}

TEST(Json2WriterTest, TenNestedRecordsPassAndElevenFail) {
  Json2WriterStr writer;
  EXPECT_NO_THROW(writer.Serialize(*Chain(10)));
  try {
    writer.Serialize(*Chain(11));
    FAIL();
  } catch (const JsonException& e) {
    EXPECT_STREQ(e.what(), "JSON serializer encountered maximum object depth of 10");
  }
  EXPECT_EQ(writer.Serialize(Level()), "{}");  // the depth starts again from 0

  Json2Writer buffered;
  // The same writer goes on after the throw, so the depth reached by the failed Write must not
  // count towards the ten levels that follow.
  EXPECT_THROW(buffered.Write(*Chain(11)), JsonException);
  TextBuffer& json = buffered.Serialize(*Chain(10));
  EXPECT_GT(json.Length(), 0);
  EXPECT_EQ(buffered.Depth(), 0);
}

TEST(Json2WriterTest, AbsentMembersAndMapValuesOnlyWithSerializeNulls) {
  EXPECT_EQ(Json2WriterStr().Serialize(Level()), "{}");
  EXPECT_EQ(Json2WriterStr(false, true).Serialize(Level()), R"({"t":null,"i":null})");
  base::Dictionary<int32_t, std::optional<int32_t>> counts{{1, std::nullopt}, {2, 5}};
  EXPECT_EQ(Json2WriterStr().Serialize(counts), R"({"2":5})");
  EXPECT_EQ(Json2WriterStr(false, true).Serialize(counts), R"({"1":null,"2":5})");
  base::Dictionary<std::string, std::optional<std::string>> texts{{"a\"", std::nullopt},
                                                                  {"b", "x\"y"}};
  // An absent text in a map becomes an empty string here, where an absent number above became
  // null.
  EXPECT_EQ(Json2WriterStr(false, true).Serialize(texts), R"({"a\"":"","b":"x\"y"})");
  TextBuffer buffer;
  Json2Writer(&buffer, true).Write(texts);
  EXPECT_EQ(buffer.ToString(), uR"({"a\"":null,"b":"x\"y"})");
}

TEST(Json2WriterTest, EscapeSetsStacksAndEnums) {
  std::string text = "\f\t\x01";
  EXPECT_EQ(Json2WriterStr().Serialize(text), "\"\f\\t\x01\"");
  TextBuffer buffer;
  Json2Writer(&buffer).Write(text);
  EXPECT_EQ(buffer.ToString(), u"\"\\f\\t\x01\"");
  std::stack<int32_t> stack;
  stack.push(1), stack.push(2), stack.push(3);
  EXPECT_EQ(Json2WriterStr().Serialize(stack), "[1,2,3]");
  enum class Wide : int64_t { Big = 0x100000002 };
  // 0x100000002 is 2^32 + 2; this writer keeps the low 32 bits, 2, while ToJsonStr writes the
  // whole value.
  EXPECT_EQ(Json2WriterStr().Serialize(Wide::Big), "2");
  EXPECT_EQ(ToJsonStr(Wide::Big), "4294967298");
}

}  // namespace
}  // namespace json
