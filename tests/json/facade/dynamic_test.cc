/*
 * Shows when a record is written by its run-time type and when by its declared one. A record
 * derived from Dynamic and passed as the root, by reference or shared pointer, is written as the
 * class it really is. The same object held in a member or a list is written as the type declared
 * there. Reading has no such choice: the result has the type asked for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "json/dynamic.h"
#include "json/json_main.h"

namespace json {
namespace {

struct Creature : Dynamic {
  int32_t Health = 0;
  JSON_RECORD(Creature, JF(Health, "h"));
};

struct Wolf : Creature {
  std::optional<std::string> Pack;
  int32_t Bite = 0;
  JSON_RECORD_BASE(Wolf, Creature, JF(Pack, "p"), JF(Bite, "b"));
};

struct Alpha : Wolf {
  int32_t Howls = 0;
  JSON_RECORD_BASE(Alpha, Wolf, JF(Howls, "w"));
};

struct Den {
  std::shared_ptr<Creature> Owner;
  std::vector<std::shared_ptr<Creature>> Guests;
  JSON_RECORD(Den, JF(Owner, "o"), JF(Guests, "g"));
};

// Not a Dynamic: written by its declared type, also through a base reference.
struct Plain {
  int32_t A = 0;
  JSON_RECORD(Plain, JF(A, "a"));
};
// Serves as the contrast: through a reference to its base it loses "b", because the base is not a
// Dynamic.
struct PlainChild : Plain {
  int32_t B = 0;
  JSON_RECORD_BASE(PlainChild, Plain, JF(B, "b"));
};

std::string BufferText(const TextBuffer& buffer) { return base::ToUtf8(buffer.ToString()); }

TEST(DynamicTest, TheRootIsWrittenByItsRunTimeType) {
  Alpha alpha;
  alpha.Health = 9;
  alpha.Pack = "north";
  alpha.Bite = 3;
  alpha.Howls = 2;
  const Creature& creature = alpha;
  const Wolf& wolf = alpha;
  // Keys run from the most derived class to the base: "w", then "p" and "b", then "h".
  constexpr const char* keys = R"({"w":2,"p":"north","b":3,"h":9})";
  EXPECT_EQ(ToJsonStr(creature), keys);
  EXPECT_EQ(ToJsonStr(wolf), keys);
  EXPECT_EQ(ToJsonStr(alpha), keys);
  EXPECT_EQ(ToJsonStr(creature, true), R"({"Howls":2,"Pack":"north","Bite":3,"Health":9})");
  EXPECT_EQ(BufferText(ToJson(creature)), keys);
  TextBuffer buffer;
  buffer.Append(u"x=");
  EXPECT_EQ(BufferText(AppendJson(buffer, creature)), std::string("x=") + keys);

  std::shared_ptr<Creature> held = std::make_shared<Wolf>();
  EXPECT_EQ(ToJsonStr(held), R"({"b":0,"h":0})");
  EXPECT_EQ(ToJsonStr(std::shared_ptr<Creature>()), "null");
  std::optional<Wolf> optional;
  EXPECT_EQ(ToJsonStr(optional), "null");
  EXPECT_EQ(ToJsonStr(Creature{}), R"({"h":0})");
}

TEST(DynamicTest, MembersAndItemsKeepTheirDeclaredType) {
  Den den;
  den.Owner = std::make_shared<Alpha>();
  den.Guests = {std::make_shared<Wolf>(), nullptr};
  // The owner is really an Alpha, but the member is declared as a Creature, so only "h" is
  // written.
  EXPECT_EQ(ToJsonStr(den), R"({"o":{"h":0},"g":[{"h":0},null]})");
  // A list passed as the root does not change this: its items still go by their declared type.
  EXPECT_EQ(ToJsonStr(den.Guests), R"([{"h":0},null])");

  PlainChild child;
  child.A = 1;
  child.B = 2;
  const Plain& plain = child;
  EXPECT_EQ(ToJsonStr(plain), R"({"a":1})");
}

TEST(DynamicTest, DynamicRecordsReadAsTheirOwnType) {
  // "w" belongs to Alpha; a Wolf does not know the key and skips it.
  auto wolf = FromJsonStr<Wolf>(R"({"h":4,"p":"x","b":1,"w":7})");
  ASSERT_TRUE(wolf);
  EXPECT_EQ(wolf->Health, 4);
  EXPECT_EQ(wolf->Pack, "x");
  EXPECT_EQ(wolf->Bite, 1);
  auto den = FromJsonStr<Den>(R"({"o":{"h":5}})");
  ASSERT_TRUE(den && den->Owner);
  EXPECT_EQ(den->Owner->Health, 5);
  EXPECT_EQ(ToJsonStr(*den->Owner), R"({"h":5})");
}

}  // namespace
}  // namespace json
