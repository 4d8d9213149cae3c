/*
 * Checks when the position, cell and rectangle properties treat a new value as a change, and that
 * watchers hear of it in just those cases. The table tests pass a start and a target value to
 * SetOnce and compare both the result of the set and the notice with the expected flag. The other
 * tests keep one property alive and set it through pointers to the reference types, where null
 * leaves the value alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "game/view_models/common/map_rect_property.h"
#include "game/view_models/common/vec2_double_property.h"
#include "game/view_models/common/vec2_int_property.h"
#include "support/view_models/view_model_test_app.h"

namespace game {
namespace {

// NaN compares unequal even to itself, so setting NaN over NaN is expected to report a change too.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using GameValuePropertiesTest = core::test::ViewModelTestApp;

TEST_F(GameValuePropertiesTest, DoublePositionsChangeOnlyByAThousandthOrNaN) {
  struct Case {
    Vec2Double from;
    Vec2Double to;
    bool changed;
  };
  // Each coordinate is compared on its own and by the size of the step, so -0.002 counts like
  // 0.002. The exact threshold is tried from 0 because 10.001 - 10 is rounded in binary and need
  // not equal 0.001.
  const Case cases[] = {
      {{10, 10}, {10.0009, 10}, false}, {{10, 10}, {10, 10.0009}, false},
      {{10, 10}, {10.002, 10}, true},   {{0, 0}, {0.001, 0}, true},  // exactly 0.001 is a change
      {{0, 0}, {0, -0.002}, true},      {{0, 0}, {kNaN, 0}, true},
      {{kNaN, 0}, {kNaN, 0}, true},     {{kNaN, 0}, {1, 0}, true},
  };
  for (const Case& c : cases) {
    auto [changed, noticed] = SetOnce<Vec2DoubleProperty>(c.from, c.to);
    EXPECT_EQ(changed, c.changed) << c.to.X() << "," << c.to.Y();
    EXPECT_EQ(noticed, c.changed) << c.to.X() << "," << c.to.Y();
  }
}

TEST_F(GameValuePropertiesTest, IntCellsChangeWhenEitherCoordinateDiffers) {
  EXPECT_EQ(SetOnce<Vec2IntProperty>(Vec2Int(1, 2), Vec2Int(1, 2)), std::make_pair(false, false));
  EXPECT_EQ(SetOnce<Vec2IntProperty>(Vec2Int(1, 2), Vec2Int(1, 3)), std::make_pair(true, true));
  EXPECT_EQ(SetOnce<Vec2IntProperty>(Vec2Int(1, 2), Vec2Int(0, 2)), std::make_pair(true, true));
}

TEST_F(GameValuePropertiesTest, TheReferenceFormSetsItsCoordinatesAndNoneChangesNothing) {
  Vec2IntProperty cell{Vec2Int(4, 5)};
  auto cellWatch = Watch(cell);
  // The cast gives the null a type, which picks the pointer overload.
  EXPECT_FALSE(cell.Set(static_cast<const Vec2IntRef*>(nullptr)));
  // A frame runs before the check, so a notice delivered with the frame would be seen.
  Frame();
  EXPECT_TRUE(cellWatch->seen.empty());
  EXPECT_EQ(cell.Value(), Vec2Int(4, 5));
  Vec2IntRef ref;
  ref.X = 7;
  ref.Y = 8;
  EXPECT_TRUE(cell.Set(&ref));
  EXPECT_EQ(cell.Value(), Vec2Int(7, 8));

  Vec2DoubleProperty position{Vec2Double(1.5, 2.5)};
  EXPECT_FALSE(position.Set(static_cast<const Vec2DoubleRef*>(nullptr)));
  EXPECT_EQ(position.Value().X(), 1.5);
  const Vec2DoubleRef moved(3.25, 2.5);
  EXPECT_TRUE(position.Set(&moved));
  EXPECT_EQ(position.Value().X(), 3.25);
}

TEST_F(GameValuePropertiesTest, RectanglesChangeWhenAnyCornerDiffers) {
  // The order here is X1, X2, Y1, Y2, so this spans 1 to 5 across and 2 to 6 down.
  const MapRectStruct from(1, 5, 2, 6);
  struct Case {
    MapRectStruct to;
    bool changed;
  };
  const Case cases[] = {{{1, 5, 2, 6}, false},
                        {{0, 5, 2, 6}, true},
                        {{1, 4, 2, 6}, true},
                        {{1, 5, 3, 6}, true},
                        {{1, 5, 2, 7}, true}};
  for (const Case& c : cases) {
    auto [changed, noticed] = SetOnce<MapRectProperty>(from, c.to);
    EXPECT_EQ(changed, c.changed) << c.to.ToString();
    EXPECT_EQ(noticed, c.changed) << c.to.ToString();
  }
}

TEST_F(GameValuePropertiesTest, ARectangleTakesTheReferenceFormAndGrowsWithoutChanging) {
  MapRectProperty rect{MapRectStruct(1, 5, 2, 6)};
  auto watch = Watch(rect);
  EXPECT_FALSE(rect.Set(static_cast<const MapRect*>(nullptr)));
  // Each side moves out by 2: X from 1..5 to -1..7, Y from 2..6 to 0..8. The result is a separate
  // rectangle.
  const MapRect grown = rect.AddArea(2);
  EXPECT_EQ(grown, MapRect(-1, 0, 7, 8));  // X1, Y1, X2, Y2
  EXPECT_EQ(rect.Value(), MapRectStruct(1, 5, 2, 6));
  Frame();
  EXPECT_TRUE(watch->seen.empty());

  const MapRect ref(10, 20, 30, 40);
  EXPECT_TRUE(rect.Set(&ref));
  EXPECT_EQ(rect.Value(), MapRectStruct(10, 30, 20, 40));
  EXPECT_FALSE(rect.Set(&ref));
}

}  // namespace
}  // namespace game
