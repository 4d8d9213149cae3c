/*
 * Covers how skip rules are split and compared, and how long they stay in force as levels are
 * entered and left. Acquire opens a level, which closes on Dispose or at the end of its scope, and
 * the static queries answer for the innermost open level. Because those queries reach shared state
 * and take no object, the test checks that no context is left before and after.
 */
#include "json/utils/serialization_constraints.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "json/attributes.h"

namespace json {
namespace {

using Rules = SerializationConstraints;

TEST(SplitListTest, TrimsAndDropsEmptyParts) {
  EXPECT_EQ(SplitList(" a, b ,,c ,"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(SplitList("").empty());
  EXPECT_TRUE(SplitList(" , ").empty());
}

TEST(SerializationConstraintsTest, EqualityIgnoresOrderAndCaseAndHashAgrees) {
  std::type_index type = typeid(int);
  // The depths 3 and 1 differ on purpose: depth takes no part in equality or in the hash.
  Rules a(type, "b, a", std::nullopt, 3);
  Rules b(type, "A,B", std::nullopt, 1);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_EQ(*a.IgnoreKeys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(a.IgnoreTags().has_value());

  Rules keysOnly(type, "x", std::nullopt, INT32_MAX);
  Rules tagsOnly(type, std::nullopt, "x", INT32_MAX);
  EXPECT_FALSE(keysOnly.Equals(tagsOnly));
  EXPECT_FALSE(Rules(typeid(long), "a,b", std::nullopt, 3).Equals(a));
  // An empty text gives a list that is present but has no entries, which is not equal to having no
  // list.
  Rules emptyKeys(type, "", std::nullopt, 3);
  EXPECT_TRUE(emptyKeys.IgnoreKeys().has_value());
  EXPECT_FALSE(emptyKeys.Equals(Rules(type, std::nullopt, std::nullopt, 3)));
  // A combined set turns empty lists into none.
  EXPECT_TRUE(Rules(type, {}, {}).Equals(Rules(type, std::nullopt, std::nullopt, 0)));
}

TEST(ConstrainedSerializationContextTest, RulesApplyForTheirDepthAndLeaveWithTheirLevel) {
  // Depth 2 covers the level that brings the rules and one below it: "member" and "below" skip
  // keys, "further" no longer does.
  auto rules = std::make_shared<Rules>(std::nullopt, "a, b", "t", 2);
  EXPECT_FALSE(ConstrainedSerializationContext::HasContext());
  {
    auto outer = ConstrainedSerializationContext::Acquire(nullptr);
    EXPECT_FALSE(ConstrainedSerializationContext::IsAnythingSkipped());
    auto member = ConstrainedSerializationContext::Acquire(rules);
    EXPECT_TRUE(ConstrainedSerializationContext::IsKeySkipped("a"));
    // Keys are matched with case here, unlike in the comparison of two rule sets.
    EXPECT_FALSE(ConstrainedSerializationContext::IsKeySkipped("A"));
    EXPECT_TRUE(ConstrainedSerializationContext::IsTagsSkipped({"x", "t"}));
    {
      auto below = ConstrainedSerializationContext::Acquire(nullptr);
      EXPECT_TRUE(ConstrainedSerializationContext::IsKeySkipped("b"));
      auto further = ConstrainedSerializationContext::Acquire(nullptr);
      EXPECT_FALSE(ConstrainedSerializationContext::IsAnythingSkipped());  // depth 2 reached
    }
    // The two inner levels have closed by now, so the rules of "member" are in force again.
    Rules current = ConstrainedSerializationContext::GetCurrentConstraints(std::nullopt);
    EXPECT_EQ(*current.IgnoreKeys(), (std::vector<std::string>{"a", "b"}));
    // Ends the level before its scope does. The destructor still runs at the closing brace, and
    // the HasContext check after it shows that the early release does not upset the nesting.
    member.Dispose();
    EXPECT_FALSE(ConstrainedSerializationContext::IsAnythingSkipped());
  }
  EXPECT_FALSE(ConstrainedSerializationContext::HasContext());
  try {
    ConstrainedSerializationContext::GetCurrentConstraints(std::nullopt);
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "WritedBuildContext is not acquired");
  }
}

}  // namespace
}  // namespace json
