// The two rectangle forms of map cells.

#include <gtest/gtest.h>

#include <limits>

#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "json/json_main.h"

namespace game {
namespace {

// Pins the arithmetic and edge rules of two integer rectangle types, one read from and written to
// JSON, the other also built from a centre and a size. Their constructors take the four numbers in
// different orders: two corners for MapRect, the x range and then the y range for MapRectStruct.
// Conversion between them is therefore checked along with rounding, clamping, containment and
// hashing.
TEST(MapRectTest, TheRecordReadsItsShortKeysAndPrintsItsCorners) {
  auto read = json::FromJsonStr<MapRect>(R"({"x":1,"y":2,"v":3,"u":4})");
  ASSERT_TRUE(read);
  const MapRect& rect = *read;
  EXPECT_EQ(rect, MapRect(1, 2, 3, 4));
  EXPECT_EQ(json::ToJsonStr(rect), R"({"x":1,"y":2,"v":3,"u":4})");
  EXPECT_EQ(rect.ToString(), "[{X1: 1, Y1: 2}, {X2: 3, Y2: 4}]");
  EXPECT_EQ(MapRectStruct(rect), MapRectStruct(1, 3, 2, 4));
  EXPECT_EQ(MapRectStruct(rect).ToString(), rect.ToString());
  EXPECT_FALSE(rect.Equals(nullptr));
  EXPECT_EQ(rect.Expand(1), MapRect(0, 1, 4, 5));
  // Each side moves in by one: x 1..3 becomes 2..2 and y 2..4 becomes 3..3, which leaves a single
  // cell.
  EXPECT_EQ(rect.Reduce(1), MapRect(2, 3, 2, 3));
  EXPECT_TRUE(rect.IsInside(3, 4));
  EXPECT_FALSE(rect.IsInside(3.5, 4));
}

TEST(MapRectTest, CentredRectanglesTakeHalfTheSizeRoundedDown) {
  const MapRectStruct r(Vec2Int(5, 5), 3, 4);
  EXPECT_EQ(r, MapRectStruct(4, 6, 3, 7));
  EXPECT_EQ(MapRectStruct(Vec2Int(0, 0), 10).Width(), 10);
  // Half of 11 rounds down to 5, giving -5..5, so an odd size comes out one narrower.
  EXPECT_EQ(MapRectStruct(Vec2Int(0, 0), 11).Width(), 10);
  EXPECT_EQ(r.Square(), 2 * 4);
}

TEST(MapRectTest, CentredRectanglesAtTheRangesEdgesAreClampedNotWrapped) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // kMax - 2 + 5 and kMin + 1 - 5 do not fit in int32, so those two sides stop at the limits while
  // the opposite sides keep their plain values.
  EXPECT_EQ(MapRectStruct(Vec2Int(kMax - 2, kMin + 1), 10, 10),
            MapRectStruct(kMax - 7, kMax, kMin, kMin + 6));
  EXPECT_EQ(MapRectStruct(Vec2Int(0, 0), kMax, kMax),
            MapRectStruct(-kMax / 2, kMax / 2, -kMax / 2, kMax / 2));
}

TEST(MapRectTest, CentreAndDivisionRoundAsTheirRulesSay) {
  EXPECT_EQ(MapRectStruct(-3, 0, -3, 0).Center(), Vec2Int(-1, -1));         // toward zero
  EXPECT_EQ(MapRectStruct(-3, 3, -3, 3) / 2, MapRectStruct(-2, 2, -2, 2));  // halves away
  EXPECT_EQ(MapRectStruct(1, 2, 3, 4) * 2, MapRectStruct(2, 4, 6, 8));
  EXPECT_EQ(MapRectStruct(1, 2, 3, 4) + 1, MapRectStruct(2, 3, 4, 5));
  EXPECT_EQ(MapRectStruct(1, 2, 3, 4) - 1, MapRectStruct(0, 1, 2, 3));
}

TEST(MapRectTest, ContainmentNeedsBothCornersIntersectionOneOfFour) {
  const MapRectStruct r(0, 10, 0, 10);
  EXPECT_TRUE(r.Contains(Vec2Int(10, 0)));
  EXPECT_FALSE(r.Contains(Vec2Int(11, 0)));
  // The cast selects the pointer overload, where a null cell counts as outside.
  EXPECT_FALSE(r.Contains(static_cast<const Vec2IntRef*>(nullptr)));
  const Vec2IntRef cell(3, 4);
  EXPECT_TRUE(r.Contains(&cell));

  const MapRectStruct overlapping(5, 15, 5, 15);
  EXPECT_FALSE(r.Contains(overlapping));
  EXPECT_TRUE(r.Intersects(overlapping));
  EXPECT_TRUE(r.Contains(MapRectStruct(2, 3, 2, 3)));
  const MapRectStruct crossing(-5, 15, 4, 6);  // crosses without a corner inside
  EXPECT_FALSE(r.Intersects(crossing));
}

TEST(MapRectTest, EqualRectanglesHashAlikeByTheFoldedFormula) {
  const MapRectStruct r(1, 2, 3, 4);
  // The sides are folded in constructor order, and * binds tighter than ^: 397 ^ 2 = 399, then 399
  // * 397 ^ 3 = 158400, then 158400 * 397 ^ 4 = 62884804.
  EXPECT_EQ(r.GetHashCode(), (((1 * 397) ^ 2) * 397 ^ 3) * 397 ^ 4);
  EXPECT_EQ(MapRectStruct(1, 2, 3, 4).GetHashCode(), r.GetHashCode());
  EXPECT_EQ(r.AddArea(2), MapRectStruct(-1, 4, 1, 6));
  EXPECT_EQ(r.GetRect(), MapRect(1, 3, 2, 4));
}

}  // namespace
}  // namespace game
