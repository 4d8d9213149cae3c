/*
 * Checks comparison helpers that give NaN a fixed place below every number, and the clamping and
 * choosing helpers that follow the same order. Numbers, dates and a record with its own CompareTo
 * go through the same calls.
 */
#include "game/models/common/extensions/comparable_extensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/date_time.h"

namespace game {
namespace {

const double kNotANumber = std::nan("");

// A record ordered by CompareTo, whose result need not be -1, 0 or +1.
struct Grade {
  int32_t Value;
  // The factor 10 makes Grade{5} against Grade{2} give 30, which ThreeWayCompare must reduce to 1.
  int32_t CompareTo(const Grade& other) const { return (Value - other.Value) * 10; }
};

TEST(ComparableExtensionsTest, OrderPutsNanLowestAndEqualToItself) {
  EXPECT_EQ(ThreeWayCompare(kNotANumber, kNotANumber), 0);
  EXPECT_EQ(ThreeWayCompare(kNotANumber, -1e308), -1);
  EXPECT_EQ(ThreeWayCompare(-1e308, kNotANumber), 1);
  // The built-in < is false whenever NaN takes part, so these helpers cannot be replaced by the
  // plain operators.
  EXPECT_TRUE(IsLess(kNotANumber, 0.0));
  EXPECT_FALSE(IsGreater(kNotANumber, 0.0));
  EXPECT_TRUE(IsLessOrEqual(kNotANumber, kNotANumber));
  EXPECT_TRUE(IsGreaterOrEqual(kNotANumber, kNotANumber));
  EXPECT_TRUE(IsLess(std::nanf(""), 1.0f));
  EXPECT_EQ(ThreeWayCompare(0.0, -0.0), 0);

  EXPECT_TRUE(IsGreater(2, 1));
  EXPECT_FALSE(IsGreater(1, 1));
  EXPECT_TRUE(IsGreaterOrEqual(1, 1));
  EXPECT_TRUE(IsLess(Grade{1}, Grade{2}));
  EXPECT_EQ(ThreeWayCompare(Grade{5}, Grade{2}), 1);
  const base::DateTime early(2024, 1, 1);
  const base::DateTime late(2024, 1, 2);
  EXPECT_TRUE(IsLess(early, late));
  EXPECT_TRUE(IsLessOrEqual(late, late));
}

TEST(ComparableExtensionsTest, BoundsClampAndCouples) {
  EXPECT_EQ(ButNotGreater(5, 3), 3);
  EXPECT_EQ(ButNotGreater(2, 3), 2);
  EXPECT_EQ(ButNotLess(1, 3), 3);
  EXPECT_EQ(ButNotLess(4, 3), 4);
  EXPECT_EQ(Clamped(5, 0, 3), 3);
  EXPECT_EQ(Clamped(-1, 0, 3), 0);
  EXPECT_EQ(Clamped(2, 0, 3), 2);
  // NaN counts as below the lower bound, so clamping turns it into 0.0 and it does not spread
  // further.
  EXPECT_EQ(Clamped(kNotANumber, 0.0, 3.0), 0.0);
  EXPECT_EQ(ButNotLess(kNotANumber, 1.0), 1.0);

  // IfLess gives the second value when the first is less, and so yields the larger of the two;
  // IfGreater yields the smaller.
  EXPECT_EQ(Or(2, 7).IfLess(), 7);
  EXPECT_EQ(Or(2, 7).IfGreater(), 2);
  EXPECT_EQ(Or(7, 2).IfLess(), 7);
  EXPECT_EQ(Or(7, 2).IfGreater(), 2);
  // Equal values give the first: tell 0.0 and -0.0 apart by their sign.
  EXPECT_FALSE(std::signbit(Or(0.0, -0.0).IfLess()));
  EXPECT_FALSE(std::signbit(Or(0.0, -0.0).IfGreater()));
  EXPECT_TRUE(std::signbit(Or(-0.0, 0.0).IfLess()));
}

}  // namespace
}  // namespace game
