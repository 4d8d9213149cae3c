/*
 * Reads the same JSON text along two paths, straight into a typed value and through a parsed tree
 * that is then cast, and compares the results as text. Outcome turns a returned value or a thrown
 * exception into one string, so two failing reads agree only when their messages match too.
 * Hand-picked texts come first, then the files of the corpus directory, and a last test reads by a
 * type known only through its handle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "json/json_main.h"
#include "support/json_test_corpus.h"

namespace json {
namespace {

struct Item {
  int32_t Id = 0;
  std::optional<std::string> Name;
  std::vector<double> Values;
  std::optional<base::Dictionary<int32_t, int64_t>> Counts;
  std::shared_ptr<Item> Next;
  Value Extra;
  bool Flag = false;
  JSON_RECORD(Item, JF(Id, "i"), JF(Name, "n"), JF(Values, "v"), JF(Counts, "c"), JF(Next, "x"),
              JF(Extra, "e"), JF(Flag, "f"));
};

// The outcome of a read as text: the value written back, or the failure's message.
template <class T>
std::string Outcome(auto&& read) {
  try {
    auto result = read();
    // A read returns either T itself or something that can be empty. The choice is made at compile
    // time because testing and dereferencing a plain std::string, for instance, would not compile.
    if constexpr (std::is_same_v<decltype(result), T>) {
      return ToJsonStr(result);
    } else {
      return result ? ToJsonStr(*result) : "<absent>";
    }
  } catch (const std::exception& e) {
    // The mark keeps a failure's message from passing for a written value.
    return std::string("!") + e.what();
  }
}

// Streaming into the value and casting the parsed tree give the same value or the same failure.
template <class T>
void ExpectSameOutcome(std::string_view text) {
  std::string streamed = Outcome<T>([&] { return FromJsonStr<T>(text); });
  std::string cast = Outcome<T>([&] { return Cast<T>(Parse(text)); });
  EXPECT_EQ(streamed, cast) << text;
}

// A text need not suit the type it is read as: the test demands agreement between the two paths,
// not success, so a malformed text is as useful here as a good one.
const char* const Cases[] = {
    "",
    "null",
    R"({"i":1,"n":"a","v":[1.5,2],"c":{"1":2,"3":4},"x":{"i":2},"e":[1,{"a":"b"}],"f":1})",
    R"({"i":"12.5","n":42,"v":["1e3"],"c":null,"x":null})",
    R"({"i":true})",
    R"({"i":1,"i":2,"x":{"i":1},"x":{"n":"b"}})",
    R"({"c":{"1":1,"1":2}})",
    R"({"v":[1,null]})",
    R"({"v":{}})",
    R"({"n":[1,2]})",
    R"({"q":[1,{"z":"\u1"}],"i":3})",
    R"([1,2])",
    R"({"i":1 "n":"x",,})",
    R"({"i":true,"n" 1})",
    R"({"i":1,"v":[1,)",
    R"({"i":"1e5"})",
    "[[[[[[[[[[]]]]]]]]]]",
};

TEST(TreePathTest, StreamingAndCastingAgreeOnHandPickedCases) {
  for (const char* text : Cases) {
    ExpectSameOutcome<Item>(text);
    ExpectSameOutcome<std::vector<Value>>(text);
    ExpectSameOutcome<int32_t>(text);
    ExpectSameOutcome<std::string>(text);
  }
}

TEST(TreePathTest, StreamingAndCastingAgreeOnThePublicTestSuite) {
  namespace fs = std::filesystem;
  const fs::path dir = test_support::ParsingCorpusDir();
  TEST_SUPPORT_REQUIRE_JSON_CORPUS(dir);
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Binary mode keeps the stored bytes as they are, with no translation of line ends.
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ExpectSameOutcome<Item>(text);
    ExpectSameOutcome<std::vector<std::optional<std::string>>>(text);
    ExpectSameOutcome<base::Dictionary<std::string, Value>>(text);
    ExpectSameOutcome<double>(text);
  }
}

TEST(TreePathTest, ByTypeReadsGiveAnyOrNothing) {
  // The any holds an Item itself, not an optional or a pointer, or the cast below would throw. A
  // null text gives an any with no value, and a quoted "5" still becomes the number 5.
  std::any item = FromJsonStr(R"({"i":7})", TypeHandle::Of<Item>());
  EXPECT_EQ(std::any_cast<Item>(item).Id, 7);
  EXPECT_FALSE(FromJsonStr("null", TypeHandle::Of<Item>()).has_value());
  EXPECT_EQ(std::any_cast<int32_t>(FromJsonStr("\"5\"", TypeHandle::Of<int32_t>())), 5);
  EXPECT_EQ(TypeHandle::Of<Item>().Name, "Item");
}

}  // namespace
}  // namespace json
