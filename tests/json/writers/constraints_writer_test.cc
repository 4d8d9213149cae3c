#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/json_main.h"

namespace json {
namespace {

struct ConstrainedLeaf {
  int32_t a = 1;
  int32_t B = 2;
  int32_t C = 3;
  int32_t D = 4;
  JSON_RECORD(ConstrainedLeaf, JF(a), JF(B, "b"), JF(C, "c", json::tags("x, y")), JF(D, "d"));
};

struct Middle {
  int32_t Bee = 5;
  ConstrainedLeaf Inner;
  JSON_RECORD(Middle, JF(Bee, "b"), JF(Inner, "i"));
};

struct Root {
  Middle Deep;                  // skip a and b at every level below
  Middle Shallow;               // skip b only in Middle itself
  ConstrainedLeaf Tagged;       // leave out members tagged y
  std::optional<Middle> Plain;  // the same type elsewhere keeps everything
  JSON_RECORD(Root, JF(Deep, "d", json::skip_keys("a, b")),
              JF(Shallow, "s", json::skip_keys("b"), json::skip_depth(1)),
              JF(Tagged, "t", json::skip_tags("y")), JF(Plain, "p"));
};

TEST(ConstraintsWriterTest, SkipRulesReachTheirDepthAndNoFurther) {
  Root root;
  root.Plain.emplace();
  EXPECT_EQ(ToJsonStr(root),
            R"({"d":{"i":{"a":1,"c":3,"d":4}},)"  // "a" is its own name: never skipped by key
            R"("s":{"i":{"a":1,"b":2,"c":3,"d":4}},)"
            R"("t":{"a":1,"b":2,"d":4},)"
            R"("p":{"b":5,"i":{"a":1,"b":2,"c":3,"d":4}}})");
  EXPECT_FALSE(ConstrainedSerializationContext::HasContext());
  // Reading ignores all of it.
  auto back = FromJsonStr<Root>(R"({"d":{"b":7}})");
  EXPECT_EQ(back->Deep.Bee, 7);
}

}  // namespace
}  // namespace json
