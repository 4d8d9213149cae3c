// The building grid's checks: where walls, floors and furniture may be placed, moved and
// removed, with the code and text of each refusal.

#include <gtest/gtest.h>

#include <string>

#include "scene_grid_fixture.h"

namespace game {
namespace {

using test::Describe;
using test::Id;
using test::SceneGridFixture;
using test::Tile;

constexpr const char* kAllowed = "allowed";

class SceneGridValidationsTest : public SceneGridFixture {
 protected:
  // Adds the object and marks it on the grid.
  std::shared_ptr<SceneObject> Build(Id typeId, double x, double y, double angle = 0) {
    auto sceneObject = Add(typeId, x, y, angle);
    grid.Place(*sceneObject);
    return sceneObject;
  }
  std::string Placement(Id typeId, double x, double y, double angle = 0) const {
    return Describe(grid.ValidatePlacement(objects, Type(typeId), x, y, angle));
  }

  SceneGrid grid{12, 12};
};

TEST_F(SceneGridValidationsTest, AWallBesideAnotherOnTheSameLineIsRefused) {
  Build(Id::WoodenFloor, 3, 3);
  Build(Id::WoodenFloor, 4, 3);
  EXPECT_EQ(Placement(Id::WoodenWalls, 3, 3, 90), kAllowed);
  Build(Id::WoodenWalls, 3, 3, 90);
  EXPECT_EQ(grid.Tile(3, 3), Tile::Floor | Tile::RightWall);
  EXPECT_EQ(Placement(Id::WoodenWalls, 4, 3, 270),
            "152 Cannot place wall, because the adjacent one is already placed.");
  EXPECT_EQ(Placement(Id::WoodenWalls, 3, 3, 90), "152 Specified place is already taken.");
  EXPECT_EQ(Placement(Id::WoodenWalls, 3, 3, 0), kAllowed);
  EXPECT_EQ(Placement(Id::WoodenWalls, 4, 3, 90), kAllowed);
  // A wall needs a floor under it, and an angle of a side.
  EXPECT_EQ(Placement(Id::WoodenWalls, 5, 3, 90), "152 WoodenWalls must be placed on floor.");
  EXPECT_THROW((void)grid.ValidatePlacement(objects, Type(Id::WoodenWalls), 3, 3, 45),
               core::LogicException);
}

TEST_F(SceneGridValidationsTest, AWallAcrossATableIsRefusedNamingTheTable) {
  Build(Id::WoodenFloor, 3, 3);
  Build(Id::WoodenFloor, 4, 3);
  Build(Id::WoodenFloor, 4, 4);
  Build(Id::StoneTable, 4, 3);  // covers (3, 3) and (4, 3)
  EXPECT_EQ(Placement(Id::WoodenWalls, 3, 3, 90),
            "152 Cannot place wall, because it intersects with StoneTable.");
  EXPECT_EQ(Placement(Id::WoodenWalls, 4, 3, 270),
            "152 Cannot place wall, because it intersects with StoneTable.");
  // Along the table's outer side the wall stands.
  EXPECT_EQ(Placement(Id::WoodenWalls, 4, 3, 0), kAllowed);
  EXPECT_EQ(Placement(Id::WoodenWalls, 4, 3, 90), kAllowed);
  // A floor never goes under furniture, nor onto a floor.
  EXPECT_EQ(Describe(grid.ValidateFacadePart(objects, Type(Id::WoodenFloor),
                                             grid.SubGrid(3, 3, 1, 1), 0)),
            "152 Floor cannot be placed on furniture.");
  EXPECT_EQ(Placement(Id::WoodenFloor, 4, 4), "152 Specified place is already taken.");
  EXPECT_EQ(Placement(Id::WoodenFloor, 5, 5), kAllowed);
}

TEST_F(SceneGridValidationsTest, FurnitureMayNotHaveAWallBetweenTwoOfItsCells) {
  const SceneGridReadOnly bed = grid.SubGrid(3, 3, 3, 2);  // (3..5, 3..4)
  const SceneGridReadOnly bench = grid.SubGrid(3, 3, 3, 1);
  const struct {
    const SceneGridReadOnly& window;
    int32_t x;
    int32_t y;
    Tile wall;
    bool allowed;
  } kCases[] = {
      {bed, 4, 3, Tile::BottomWall, true},  // the middle bottom cell's outer side
      {bed, 4, 3, Tile::TopWall, false},
      {bed, 4, 3, Tile::LeftWall, false},
      {bed, 4, 4, Tile::TopWall, true},
      {bed, 4, 4, Tile::BottomWall, false},
      {bed, 3, 3, Tile::RightWall, false},
      {bed, 3, 3, Tile::TopWall, false},
      {bed, 3, 3, Tile::LeftWall | Tile::BottomWall, true},
      {bed, 5, 4, Tile::LeftWall, false},
      {bed, 5, 4, Tile::BottomWall, false},
      {bed, 5, 4, Tile::RightWall | Tile::TopWall, true},
      {bed, 6, 3, Tile::LeftWall, true},  // outside: the neighbour's walls do not count
      // One cell high, the bottom and the top row are the same cells: all four walls of the
      // middle cell count, the outer sides of the corners do not.
      {bench, 4, 3, Tile::BottomWall, false},
      {bench, 4, 3, Tile::TopWall, false},
      {bench, 3, 3, Tile::TopWall | Tile::BottomWall | Tile::LeftWall, true},
      {bench, 5, 3, Tile::LeftWall, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.window.Height()) + " high, cell " + std::to_string(c.x) + "," +
                 std::to_string(c.y) + " wall " + std::to_string(static_cast<int>(c.wall)));
    grid.SetTile(c.x, c.y, c.wall);
    EXPECT_EQ(Describe(grid.ValidateFurniture(objects, Type(Id::Bed), c.window, 0)),
              c.allowed ? kAllowed : "152 Cannot place furniture, because of walls.");
    grid.SetTile(c.x, c.y, Tile::Free);
  }
  // The middle of a 3 x 3 piece may carry no wall at all; one cell carries any.
  const SceneGridReadOnly square = grid.SubGrid(3, 3, 3, 3);
  grid.SetTile(4, 4, Tile::LeftWall);
  EXPECT_EQ(Describe(grid.ValidateFurniture(objects, Type(Id::Bed), square, 0)),
            "152 Cannot place furniture, because of walls.");
  EXPECT_EQ(Describe(grid.ValidateFurniture(objects, Type(Id::Bed), grid.SubGrid(4, 4, 1, 1), 0)),
            kAllowed);
}

TEST_F(SceneGridValidationsTest, FloorsUnderAPieceMustAllBeThereAndAllowed) {
  Build(Id::WoodenFloor, 3, 3);
  Build(Id::StoneFloor, 4, 3);
  Build(Id::StoneFloor, 4, 4);
  Build(Id::WoodenFloor, 6, 3);
  Build(Id::WoodenFloor, 7, 3);
  const struct {
    Id type;
    double x;
    double angle;
    const char* answer;
  } kCases[] = {
      {Id::StoneTable, 4, 0, "3 Specified SceneObject cannot be placed on StoneFloor."},
      {Id::StoneTable, 5, 0, "3 Did not found floor to place StoneTable."},
      {Id::StoneTable, 7, 0, kAllowed},
      {Id::Bed, 10, 0, kAllowed},  // no allowed floors: stands anywhere free
      // A wall on a floor that may not carry it stands when the floor across its line may.
      {Id::WoodenWalls, 4, 270, kAllowed},
      {Id::WoodenWalls, 4, 0, "3 Specified SceneObject cannot be placed on StoneFloor."},
      {Id::WoodenWalls, 4, 90, "3 Did not found floor to place WoodenWalls."},
      {Id::WoodenWalls, 3, 180, kAllowed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(ToString(c.type) + " at " + std::to_string(c.x) + ", " + std::to_string(c.angle));
    EXPECT_EQ(Placement(c.type, c.x, 3, c.angle), c.answer);
  }
  // No wall side: no floor across it.
  EXPECT_EQ(
      Describe(grid.ValidateFloor(objects, Type(Id::WoodenWalls), grid.SubGrid(4, 3, 1, 1), 45)),
      "3 Did not found floor to place WoodenWalls.");
}

TEST_F(SceneGridValidationsTest, AFloorIsRemovedOnlyWhenNothingStandsOnIt) {
  Build(Id::WoodenFloor, 3, 3);
  Build(Id::WoodenFloor, 4, 3);
  Build(Id::WoodenWalls, 3, 3, 180);
  const auto& floor = Type(Id::WoodenFloor);
  EXPECT_EQ(Describe(grid.ValidateRemove(floor, *SceneObjectPlace::Create(3, 3))),
            "3 Floor cannot be removed if anything stands on it.");
  EXPECT_EQ(Describe(grid.ValidateRemove(floor, *SceneObjectPlace::Create(4.2, 3.7))), kAllowed);
  Build(Id::Rack, 4, 4);  // covers (4, 3) and (4, 4)
  EXPECT_EQ(Describe(grid.ValidateRemove(floor, *SceneObjectPlace::Create(4, 3))),
            "3 Floor cannot be removed if anything stands on it.");
  EXPECT_EQ(Describe(grid.ValidateRemove(Type(Id::StoneTable), *SceneObjectPlace::Create(4, 3))),
            kAllowed);
}

TEST_F(SceneGridValidationsTest, AMovedPieceIsNotBlockedByItsOwnCells) {
  for (int32_t x = 2; x <= 6; ++x) Build(Id::WoodenFloor, x, 3);
  const auto table = Build(Id::StoneTable, 4, 3);  // (3..4, 3)
  const auto& tableType = Type(Id::StoneTable);
  auto move = [&](const SceneObject& piece, double x, double y, double angle) {
    return Describe(grid.ValidateMovement(objects, Type(piece.TypeId), *piece.Place, x, y, angle));
  };
  EXPECT_EQ(move(*table, 5, 3, 0), kAllowed);  // onto (4..5, 3), half its own
  EXPECT_EQ(move(*table, 4, 3, 0), kAllowed);
  EXPECT_EQ(move(*table, 7, 3, 0), "3 Did not found floor to place StoneTable.");
  EXPECT_EQ(move(*table, 0.2, -1, 0), "3 Specified object placement is out of Scene bounds.");
  grid.SetTile(5, 3, Tile::Closed);
  EXPECT_EQ(move(*table, 5, 3, 0), "152 Specified SceneObjectPlace is already taken.");
  EXPECT_EQ(Describe(grid.ValidatePlacement(objects, tableType, 6, 3, 0)),
            "152 Specified place is already taken.");

  // A square piece turns in place whatever surrounds it; an oblong one is checked, without its
  // own cells.
  const auto throne = Build(Id::Throne, 8, 8);  // (8..9, 8..9)
  grid.SetTile(8, 8, Tile::Closed);
  EXPECT_EQ(move(*throne, 8.0005, 8, 90), kAllowed);
  grid.SetTile(7, 8, Tile::Closed);
  EXPECT_EQ(move(*throne, 7, 8, 0), "152 Specified SceneObjectPlace is already taken.");
  const auto rack = Build(Id::Rack, 3, 8);  // (3, 7..8); at 90 degrees (2..3, 8)
  EXPECT_EQ(move(*rack, 3, 8, 90), kAllowed);
  grid.SetTile(2, 8, Tile::Furniture);
  EXPECT_EQ(move(*rack, 3, 8, 90), "152 Specified SceneObjectPlace is already taken.");
}

TEST_F(SceneGridValidationsTest, TheCountLimitCountsEveryLevelOfTheChain) {
  const auto& campfire = Type(Id::Campfire);
  const auto& campfire2 = Type(Id::Campfire2);
  EXPECT_EQ(Describe(grid.ValidatePlacedCount(objects, campfire, 1)), kAllowed);
  EXPECT_EQ(Describe(grid.ValidatePlacedCount(objects, campfire, 2)),
            "152 Limit of SceneObjectTypeId.Campfire [ 1 ] on scene is reached.");
  Build(Id::Campfire2, 1, 1);
  EXPECT_EQ(Describe(grid.ValidatePlacedCount(objects, campfire, 1)),
            "152 Limit of SceneObjectTypeId.Campfire [ 1 ] on scene is reached.");
  EXPECT_EQ(Placement(Id::Campfire, 8, 8),
            "152 Limit of SceneObjectTypeId.Campfire [ 1 ] on scene is reached.");
  EXPECT_EQ(Describe(grid.ValidatePlacedCount(objects, campfire2, 1)),
            "152 Limit of SceneObjectTypeId.Campfire2 [ 1 ] on scene is reached.");
  EXPECT_EQ(Describe(grid.ValidatePlacedCount(objects, campfire2, 0)), kAllowed);
  EXPECT_EQ(Describe(grid.ValidatePlacedCount(objects, Type(Id::Bed), 100)), kAllowed);
}

}  // namespace
}  // namespace game
