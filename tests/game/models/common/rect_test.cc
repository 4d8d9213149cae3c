#include "game/models/common/rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace game {
namespace {

constexpr int32_t kEdgeMin = std::numeric_limits<int32_t>::min();

std::string Text(const Rect& r) {
  return "(" + std::to_string(r.X()) + ", " + std::to_string(r.Y()) + ", " +
         std::to_string(r.Width()) + ", " + std::to_string(r.Height()) + ")";
}

TEST(RectTest, FootprintRoundsThePlaceAndTurnsUnequalSidesByTheAngle) {
  struct Case {
    std::optional<Vec2Int> physics;
    double x, y, angle;
    Rect expected;
  };
  const Case cases[] = {
      {std::nullopt, 3.49, 7.5, 0.0, {3, 8, 1, 1}},
      {std::nullopt, 0.0, 0.0, 90.0, {0, 0, 1, 1}},
      {Vec2Int(3, 1), 10.0, 10.0, 0.0, {8, 10, 3, 1}},
      {Vec2Int(3, 1), 10.0, 10.0, 90.0, {10, 10, 1, 3}},
      {Vec2Int(3, 1), 10.0, 10.0, 180.0, {10, 10, 3, 1}},
      {Vec2Int(3, 1), 10.0, 10.0, 270.0, {10, 8, 1, 3}},
      {Vec2Int(3, 1), 10.0, 10.0, 45.0, {10, 10, 3, 1}},
      {Vec2Int(3, 1), 10.0, 10.0, 90.9, {10, 10, 1, 3}},  // the angle is truncated
      {Vec2Int(1, 4), 5.2, 9.6, 0.0, {5, 7, 1, 4}},
      {Vec2Int(1, 4), 5.2, 9.6, 90.0, {2, 10, 4, 1}},
      {Vec2Int(1, 4), 5.2, 9.6, 270.0, {5, 10, 4, 1}},
      {Vec2Int(2, 2), 4.0, 4.0, 0.0, {4, 4, 2, 2}},
      {Vec2Int(2, 2), 4.0, 4.0, 90.0, {4, 4, 2, 2}},
      {Vec2Int(2, 2), 4.0, 4.0, 270.0, {4, 4, 2, 2}},
      {Vec2Int(0, -3), 4.0, 4.0, 90.0, {4, 4, 1, 1}},  // sides below 1 count as 1
      {Vec2Int(0, 3), 4.0, 4.0, 0.0, {4, 2, 1, 3}},
      // A place without a cell gives the checked conversion's INT32_MIN, never UB.
      {std::nullopt, std::nan(""), 1e300, 0.0, {kEdgeMin, kEdgeMin, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " @" + std::to_string(c.angle));
    Rect r(c.physics, c.x, c.y, c.angle);
    EXPECT_EQ(r, c.expected) << Text(r);
  }
}

TEST(RectTest, GapFollowsTheRulesInOrder) {
  const Rect self(0, 0, 2, 2);
  struct Case {
    Rect other;
    double gap;
  };
  const Case cases[] = {
      {{2, 0, 2, 2}, 0.0},    // shares the right edge
      {{5, 1, 1, 1}, 3.0},    // right
      {{-4, 0, 1, 1}, 3.0},   // left
      {{0, 7, 1, 1}, 5.0},    // above
      {{1, -5, 1, 2}, 3.0},   // below
      {{5, 6, 1, 1}, 5.0},    // right and above: corners (2, 2) and (5, 6)
      {{5, -5, 1, 1}, 5.0},   // right and below: (2, 0) and (5, -4)
      {{-4, -5, 1, 1}, 5.0},  // left and below: (0, 0) and (-3, -4)
      {{-4, 6, 1, 1}, 5.0},   // left and above: (0, 2) and (-3, 6)
      {{1, 1, 1, 1}, 0.0},    // inside
      {{-1, -1, 5, 5}, 0.0},  // around
      // Kept as the server measures: the other's vertical span strictly contains this one's, so
      // no rule before the last applies.
      {{5, -3, 1, 10}, 0.0},
      {{-3, 5, 10, 1}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.other));
    EXPECT_EQ(self.DistanceTo(c.other), c.gap);
  }
}

TEST(RectTest, OverlapTestsIncludeTheEndsButNotAStrictlyContainingSpan) {
  EXPECT_TRUE(Rect::LinesOverlap(0, 2, 1, 5));
  EXPECT_TRUE(Rect::LinesOverlap(0, 2, 2, 3));
  EXPECT_TRUE(Rect::LinesOverlap(0, 2, -4, 0));
  EXPECT_FALSE(Rect::LinesOverlap(0, 2, 3, 4));
  EXPECT_FALSE(Rect::LinesOverlap(0, 2, -3, 7));

  const Rect self(0, 0, 2, 2);
  EXPECT_TRUE(self.OverlapsVertically(Rect(9, 1, 1, 5)));
  EXPECT_FALSE(self.OverlapsVertically(Rect(0, -3, 1, 10)));
  EXPECT_TRUE(self.OverlapsHorizontally(Rect(2, 9, 1, 1)));
  EXPECT_FALSE(self.OverlapsHorizontally(Rect(-3, 0, 10, 1)));
}

TEST(RectTest, EdgesCornersEqualityAndHash) {
  const Rect r(Vec2Int(1, 2), Vec2Int(3, 4));
  EXPECT_EQ(r, Rect(1, 2, 3, 4));
  EXPECT_EQ(Rect(Vec2Int(1, 2), 3, 4), r);
  EXPECT_NE(r, Rect(1, 2, 4, 3));
  EXPECT_EQ(r.Left(), 1);
  EXPECT_EQ(r.Right(), 4);
  EXPECT_EQ(r.Bottom(), 2);
  EXPECT_EQ(r.Top(), 6);
  EXPECT_EQ(r.TopLeftCorner(), Vec2Int(1, 6));
  EXPECT_EQ(r.TopRightCorner(), Vec2Int(4, 6));
  EXPECT_EQ(r.BottomLeftCorner(), Vec2Int(1, 2));
  EXPECT_EQ(r.BottomRightCorner(), Vec2Int(4, 2));

  // ((X * 397 ^ Y) * 397 ^ W) * 397 ^ H in 32 bits, worked apart from the code.
  EXPECT_EQ(r.GetHashCode(), 62884804);
  EXPECT_EQ(Rect(-7, 5, 2147483647, -2).GetHashCode(), 1708700589);
  EXPECT_EQ(std::hash<Rect>()(r), 62884804u);
}

}  // namespace
}  // namespace game
