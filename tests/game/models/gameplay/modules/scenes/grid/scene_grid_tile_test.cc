// The tile flags of the building grid: the wall sides and angles, and the tile kind each kind of
// object sets.

#include "game/models/gameplay/modules/scenes/grid/scene_grid_tile.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "scene_grid_fixture.h"

namespace game {
namespace {

using Ext = SceneGridTileExtensions;
using test::Id;
using test::SceneGridFixture;
using test::Tile;

TEST(SceneGridTileTest, WallsPairAcrossTheirLineAndMapToTheirAngles) {
  EXPECT_EQ(Ext::OppositeWall(Tile::TopWall), Tile::BottomWall);
  EXPECT_EQ(Ext::OppositeWall(Tile::BottomWall), Tile::TopWall);
  EXPECT_EQ(Ext::OppositeWall(Tile::RightWall), Tile::LeftWall);
  EXPECT_EQ(Ext::OppositeWall(Tile::LeftWall), Tile::RightWall);
  // The match is on the whole value, not on a bit: a wall combined with a floor pairs with nothing
  // and gives Free, so the wall bit has to be isolated before the call.
  EXPECT_EQ(Ext::OppositeWall(Tile::TopWall | Tile::Floor), Tile::Free);
  EXPECT_EQ(Ext::OppositeWall(Tile::Floor), Tile::Free);

  // The angle counts by its whole degrees and is not wrapped: 180.9 still finds Wall180, 89.9999
  // falls to 89 and misses Wall90, and -90 is not taken for 270.
  const struct {
    double angle;
    Tile wall;
    bool has;
  } kCases[] = {
      {0, Tile::Wall0, true},
      {90, Tile::Wall90, true},
      {180.9, Tile::Wall180, true},
      {270, Tile::Wall270, true},
      {90, Tile::Wall0, false},
      {89.9999, Tile::Wall90, false},
      {45, Tile::Wall0 | Tile::Wall90 | Tile::Wall180 | Tile::Wall270, false},
      {-90, Tile::Wall270, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.angle);
    // The added floor bit shows that, unlike OppositeWall, this test looks past other bits in the
    // tile.
    EXPECT_EQ(Ext::HasWallWithAngle(c.wall | Tile::Floor, c.angle), c.has);
  }

  EXPECT_EQ(Ext::ToWallAngle(Tile::Wall0), 0);
  EXPECT_EQ(Ext::ToWallAngle(Tile::Wall90), 90);
  EXPECT_EQ(Ext::ToWallAngle(Tile::Wall180), 180);
  EXPECT_EQ(Ext::ToWallAngle(Tile::Wall270), 270);
  for (Tile notOneWall : {Tile::Free, Tile::Floor, Tile::Wall0 | Tile::Floor}) {
    try {
      (void)Ext::ToWallAngle(notOneWall);
      // Without this line a call that returned normally would let the test pass unnoticed.
      ADD_FAILURE() << "a wall angle for " << static_cast<int>(notOneWall);
    } catch (const base::ArgumentOutOfRangeException& e) {
      EXPECT_STREQ(e.what(), "Not wall tile!");
      EXPECT_EQ(e.ParamName(), "self");
    }
  }
}

TEST(SceneGridTileTest, BitOperationsSetAndClearOnlyTheGivenBits) {
  const Tile tile = Ext::With(Tile::Floor, Tile::TopWall | Tile::Furniture);
  EXPECT_TRUE(Ext::HasFloor(tile));
  EXPECT_TRUE(Ext::HasTopWall(tile));
  EXPECT_FALSE(Ext::HasRightWall(tile) || Ext::HasBottomWall(tile) || Ext::HasLeftWall(tile));
  // One shared bit is enough: Closed is absent from the tile, but Furniture matches.
  EXPECT_TRUE(Ext::Contains(tile, Tile::Furniture | Tile::Closed));
  EXPECT_FALSE(Ext::Contains(tile, Tile::Closed));
  EXPECT_EQ(Ext::Without(tile, Tile::Furniture | Tile::Closed), Tile::Floor | Tile::TopWall);
}

// GoogleTest wants one fixture class per suite, so the tests that need the static data cannot join
// the plain TEST suite above.
class SceneGridTileForTest : public SceneGridFixture {};

TEST_F(SceneGridTileForTest, EachKindOfTypeSetsItsTileAndWallsTheSideOfTheirAngle) {
  EXPECT_EQ(Ext::TileFor(Type(Id::PineTreeBig), 0), Tile::Closed);
  // The kind comes from the type alone; that mobs leave the grid unmarked is decided in
  // SceneGrid's Place and Remove.
  EXPECT_EQ(Ext::TileFor(Type(Id::Hog), 0), Tile::Closed);
  // The angle matters only for walls, so 37 degrees is accepted here.
  EXPECT_EQ(Ext::TileFor(Type(Id::StoneTable), 37), Tile::Furniture);
  EXPECT_EQ(Ext::TileFor(Type(Id::WoodenFloor), 37), Tile::Floor);
  const auto& wall = Type(Id::WoodenWalls);
  // A wall's angle may miss its side by a little: 0.0009 off is accepted in either direction,
  // while 90.001 below is refused.
  EXPECT_EQ(Ext::TileFor(wall, 0.0009), Tile::TopWall);
  EXPECT_EQ(Ext::TileFor(wall, 89.9991), Tile::RightWall);
  EXPECT_EQ(Ext::TileFor(wall, 180), Tile::BottomWall);
  EXPECT_EQ(Ext::TileFor(wall, 270), Tile::LeftWall);
  // Angles are not normalised, so -90 and 360 throw although they point along a side.
  for (double angle : {45.0, 90.001, -90.0, 360.0}) {
    SCOPED_TRACE(angle);
    try {
      (void)Ext::TileFor(wall, angle);
      ADD_FAILURE() << "a wall at " << angle;
    } catch (const core::LogicException& e) {
      EXPECT_EQ(e.Code(), 3);
      EXPECT_STREQ(e.what(), "Specified SceneObjectPlace angle is invalid.");
    }
  }
}

}  // namespace
}  // namespace game
