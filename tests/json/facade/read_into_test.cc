/*
 * Tests reading JSON into a value that already holds data. The main rule is that the value must
 * end up exactly as a fresh read of the same text would leave it, with nothing old showing
 * through, even though held storage is reused on the way. The tests fill a value from a rich
 * document, read a second text over it and compare it with a fresh value. Absent text and failed
 * reads must reset the value as well, and an object shared with another owner must not be changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "json/json_main.h"
#include "support/error_text.h"

namespace json {
namespace {

// Only the optional note can be missing from the written text; the other members are written even
// when empty, so leftovers in them show up in comparisons.
struct Leaf {
  int32_t Id = 0;
  std::string Name;
  std::optional<std::string> Note;
  std::vector<int32_t> Values;
  JSON_RECORD(Leaf, JF(Id, "i"), JF(Name, "n"), JF(Note, "o"), JF(Values, "v"));
};

// Nests records in many kinds of holder (lists, optionals, owning and shared pointers, maps, a
// set), since each one has its own way to reuse or drop what it held.
struct Tree {
  std::string Title = "untitled";
  std::vector<Leaf> Leaves;
  std::optional<Leaf> Best;
  std::unique_ptr<Leaf> Owned;
  std::shared_ptr<Leaf> Shared;
  base::Dictionary<std::string, Leaf> ByName;
  std::optional<base::Dictionary<int32_t, int64_t>> Counts;
  std::vector<std::vector<std::string>> Grid;
  std::list<Leaf> Chain;
  std::set<int32_t> Tags;
  std::vector<std::optional<Leaf>> Slots;
  int32_t Cache = 7;  // not a member: every read gives the constructor's value
  JSON_RECORD(Tree, JF(Title, "t"), JF(Leaves, "l"), JF(Best, "b"), JF(Owned, "w"), JF(Shared, "s"),
              JF(ByName, "m"), JF(Counts, "c"), JF(Grid, "g"), JF(Chain, "ch"), JF(Tags, "tg"),
              JF(Slots, "sl"));
};

// What a reused value and a fresh read are compared by: every member, and the one that is not.
std::string Image(const Tree& tree) {
  // The cache is not part of the JSON, so it is added by hand; otherwise a stale one would go
  // unnoticed.
  return ToJsonStr(tree) + " cache=" + std::to_string(tree.Cache);
}

// A document that fills every member, with more and longer items than the others below.
constexpr std::string_view Full =
    R"({"t":"a long title that does not fit in place","l":[{"i":1,"n":"first leaf name",)"
    R"("o":"note","v":[1,2,3]},{"i":2,"n":"second","v":[4]},{"i":3,"o":"x"}],)"
    R"("b":{"i":9,"n":"best","o":"kept?","v":[9,9]},"w":{"i":5,"n":"owned","v":[5]},)"
    R"("s":{"i":6,"n":"shared"},"m":{"x":{"i":1,"n":"ex"},"y":{"i":2}},"c":{"1":10,"2":20},)"
    R"("g":[["a","b","c"],["d"],["e","f"]],"ch":[{"i":1,"n":"c1"},{"i":2},{"i":3}],)"
    R"("tg":[3,1,2],"sl":[{"i":1,"n":"slot"},null,{"i":3}]})";

// Each case fills a value from the first text, reads the second text over it, and expects the same
// image as a value read from the second text alone.
TEST(ReadIntoTest, AReusedValueEndsAsAFreshReadOfTheNewText) {
  struct Case {
    const char* what;
    std::string_view before;
    std::string_view after;
  };
  const Case cases[] = {
      {"every member to none", Full, "{}"},
      {"none to every member", "{}", Full},
      {"the same text again", Full, Full},
      {"fewer leaves, each with fewer members", Full, R"({"l":[{"i":7}],"ch":[{"n":"c"}]})"},
      {"more leaves than held", R"({"l":[{"i":1,"n":"one"}],"ch":[{"i":1}],"g":[["z"]]})", Full},
      {"other members of each leaf", R"({"l":[{"o":"a","v":[1]},{"n":"b"}],"b":{"o":"n","v":[2]}})",
       R"({"l":[{"n":"c"},{"o":"d","v":[3,4]}],"b":{"n":"m"}})"},
      {"nested lists shrink and grow", Full, R"({"g":[["q"],[],["r","s","t","u"],["v"]]})"},
      {"optionals and pointers go away", Full, R"({"b":null,"w":null,"s":null,"c":null})"},
      {"optionals and pointers come", "{}", R"({"b":{"i":1},"w":{"n":"w"},"s":{},"c":{}})"},
      {"maps with other keys", Full, R"({"m":{"y":{"n":"why"},"z":{"i":3}},"c":{"5":1}})"},
      {"empty containers", Full, R"({"l":[],"m":{},"g":[],"ch":[],"tg":[],"sl":[]})"},
      {"null items and null lists", Full, R"({"l":[null,{"i":2}],"sl":[null,{"n":"s"}],"g":null})"},
      {"a text member set to null", Full, R"({"t":null})"},
      {"a repeated key, the later wins", Full,
       R"({"l":[{"i":1,"n":"a"},{"i":2}],"l":[{"v":[8]}],"b":{"n":"x"},"b":{"i":4}})"},
      {"unknown keys skipped", Full, R"({"zz":[1,{"a":2}],"t":"t","l":[{"q":1,"i":5}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree value = FromJsonStr<Tree>(c.before).value();
    // A fresh value has 7 here, so a 99 that survives the read proves that the member was not
    // reset.
    value.Cache = 99;
    std::optional<Tree> fresh = FromJsonStr<Tree>(c.after);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(FromJsonStrInto(c.after, value));
    EXPECT_EQ(Image(value), Image(*fresh));
  }
}

TEST(ReadIntoTest, AbsentTextAndNullGiveANewValue) {
  for (std::string_view absent : {"", " \n\t", "null"}) {
    SCOPED_TRACE(absent);
    Tree value = FromJsonStr<Tree>(Full).value();
    value.Cache = 99;
    // False means that no value was read, but the target is still changed: it becomes a newly
    // constructed one.
    EXPECT_FALSE(FromJsonStrInto(absent, value));
    EXPECT_EQ(Image(value), Image(Tree()));

    // An optional target is emptied rather than set to a default record.
    std::optional<Leaf> held = Leaf{1, "x", {}, {}};
    EXPECT_FALSE(FromJsonStrInto(absent, held));
    EXPECT_FALSE(held.has_value());
  }
  int32_t number = 5;
  // A plain number has no form for "absent", so the call throws instead of returning false.
  EXPECT_THROW(FromJsonStrInto("", number), base::InvalidCastException);
  EXPECT_THROW(FromJsonStrInto("null", number), base::InvalidCastException);
}

TEST(ReadIntoTest, RootKindsOtherThanRecords) {
  std::vector<Leaf> leaves = FromJsonStr<std::vector<Leaf>>(R"([{"n":"a"},{"n":"b"}])").value();
  EXPECT_TRUE(FromJsonStrInto(R"([{"i":3}])", leaves));
  // The old name "a" is gone although the new text does not mention "n", and the second leaf is
  // dropped.
  EXPECT_EQ(ToJsonStr(leaves), R"([{"i":3,"n":"","v":[]}])");

  std::optional<Leaf> best = Leaf{1, "one", "note", {1}};
  EXPECT_TRUE(FromJsonStrInto(R"({"i":2})", best));
  ASSERT_TRUE(best);
  EXPECT_EQ(ToJsonStr(*best), R"({"i":2,"n":"","v":[]})");

  std::string text = "old text";
  // A bare number read into a string gives its text; below, a quoted number read into an integer
  // is converted.
  EXPECT_TRUE(FromJsonStrInto("12.5", text));
  EXPECT_EQ(text, "12.5");
  EXPECT_TRUE(FromJsonStrInto(R"("a\nb")", text));
  EXPECT_EQ(text, "a\nb");

  int64_t number = 1;
  EXPECT_TRUE(FromJsonStrInto("\"-42\"", number));
  EXPECT_EQ(number, -42);
}

TEST(ReadIntoTest, NamesModeReadsByMemberNames) {
  Tree value = FromJsonStr<Tree>(Full).value();
  // With names on, members match by their C++ names, so the short key "t" is unknown here and does
  // not overwrite the title.
  EXPECT_TRUE(
      FromJsonStrInto(R"({"Title":"named","Leaves":[{"Name":"n"}],"t":"key"})", value, true));
  EXPECT_EQ(value.Title, "named");
  ASSERT_EQ(value.Leaves.size(), 1U);
  EXPECT_EQ(value.Leaves[0].Name, "n");
  EXPECT_EQ(value.Leaves[0].Id, 0);
  EXPECT_FALSE(value.Best);
  // The mode applied to that one call only.
  EXPECT_FALSE(IgnoreNames());
}

// Takes the addresses of the held buffers and objects, reads new text over them, and expects the
// same addresses.
TEST(ReadIntoTest, TheHeldStorageIsReused) {
  Tree value = FromJsonStr<Tree>(Full).value();
  const Leaf* leaves = value.Leaves.data();
  const char* firstName = value.Leaves[0].Name.data();
  const int32_t* firstValues = value.Leaves[0].Values.data();
  const char* title = value.Title.data();
  const std::vector<std::string>* grid = value.Grid.data();
  const Leaf* best = &*value.Best;
  const Leaf* owned = value.Owned.get();

  // The new title, leaf name and lists are no longer than the old ones, so nothing has to grow,
  // which could move the storage.
  ASSERT_TRUE(FromJsonStrInto(
      R"({"t":"a shorter title, still long","l":[{"n":"other leaf name","v":[7,8]},{"i":2}],)"
      R"("b":{"n":"b"},"w":{"i":1},"g":[["x"]]})",
      value));
  EXPECT_EQ(value.Leaves.data(), leaves);
  EXPECT_EQ(value.Leaves[0].Name.data(), firstName);
  EXPECT_EQ(value.Leaves[0].Values.data(), firstValues);
  EXPECT_EQ(value.Title.data(), title);
  EXPECT_EQ(value.Grid.data(), grid);
  EXPECT_EQ(&*value.Best, best);
  EXPECT_EQ(value.Owned.get(), owned);
  EXPECT_EQ(value.Leaves[0].Name, "other leaf name");
}

// A second owner still points at the old leaf. Writing into it in place would change what that
// owner sees, so the read must put a new object in the member.
TEST(ReadIntoTest, ASharedValueIsReplacedNeverWrittenThrough) {
  Tree value = FromJsonStr<Tree>(Full).value();
  std::shared_ptr<Leaf> other = value.Shared;
  ASSERT_TRUE(FromJsonStrInto(R"({"s":{"i":1,"n":"new"}})", value));
  EXPECT_EQ(value.Shared->Name, "new");
  EXPECT_EQ(other->Name, "shared");
  EXPECT_EQ(other->Id, 6);
}

TEST(ReadIntoTest, AFailureLeavesANewValueAndTheFreshReadsMessage) {
  const std::string_view broken[] = {
      R"({"t":"x","l":[{"i":1},{"i":)",  // text ends inside a leaf
      R"({"l":[{"i":"abc"}]})",          // a member that does not convert
      R"({"l":{"i":1}})",                // an object where a list belongs
  };
  for (std::string_view text : broken) {
    SCOPED_TRACE(text);
    Tree value = FromJsonStr<Tree>(Full).value();
    value.Cache = 99;
    // The message of a fresh read is the reference: reading over a held value must fail with the
    // same words.
    std::string expected =
        test_support::ErrorText<std::exception>([&] { FromJsonStr<Tree>(text); });
    // Without this check, two reads that both succeed would give equal texts and pass the next
    // comparison.
    EXPECT_NE(expected, "<no failure>");
    EXPECT_EQ(test_support::ErrorText<std::exception>([&] { FromJsonStrInto(text, value); }),
              expected);
    // Neither the old content nor the part read before the failure remains; even the cache is back
    // at 7.
    EXPECT_EQ(Image(value), Image(Tree()));
  }
}

}  // namespace
}  // namespace json
