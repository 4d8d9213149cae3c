#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"

namespace local_server {
namespace {

constexpr int32_t kPlacementFloorType = 200002;
constexpr int32_t kPlacementWallType = 200006;
constexpr int32_t kPlacementBenchType = 50001;
constexpr int32_t kPlacementCampfireType = 50027;
constexpr int32_t kPlacementNextCampfireType = 50031;

Place PlacementAt(double x, double y, double angle = 0) { return Place{Position{x, y}, angle}; }

// A 48 x 48 sector with a closed border of 2: a 2 x 2 room floor at (20..21, 20..21) with a
// wall on the top side of (20, 20), and a bench at (14, 10).
class ScenePlacementTest : public ::testing::Test {
 protected:
  ScenePlacementTest() {
    scene.Id = 1;
    scene.SizeX = 48;
    scene.SizeY = 48;
    scene.ExitOffset = 2;
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{20, 20}, {21, 20}, {20, 21}, {21, 21}}) {
      AddObject(scene, Row(kPlacementFloorType), PlacementAt(x, y), 0);
    }
    AddObject(scene, Row(kPlacementWallType), PlacementAt(20, 20, 0), 0);
    AddObject(scene, Row(kPlacementBenchType), PlacementAt(14, 10), 0);
  }

  static const ObjectTypeRow& Row(int32_t typeId) { return *Rows().Object(typeId); }

  // The refusal's code and text; "" when the place is allowed.
  std::string FaultAt(const ObjectTypeRow& row, const Place& place) const {
    const std::optional<RuleFault> fault = PlacementFault(scene, row, place);
    return fault ? std::to_string(fault->Code()) + " " + fault->what() : "";
  }

  Scene scene;
};

TEST_F(ScenePlacementTest, WallsAndFloorsFollowTheRoomsCells) {
  struct Case {
    int32_t type;
    Place at;
    std::string fault;
  };
  const std::vector<Case> cases = {
      // Floors: on free ground, not on another floor, the border, a building or off the scene.
      {kPlacementFloorType, PlacementAt(22, 20), ""},
      {kPlacementFloorType, PlacementAt(21, 21), "152 Specified place is already taken."},
      {kPlacementFloorType, PlacementAt(1, 30), "152 Specified place is already taken."},
      {kPlacementFloorType, PlacementAt(14, 10), "152 Specified place is already taken."},
      {kPlacementFloorType, PlacementAt(-3, 10),
       "3 Specified object placement is out of Scene bounds."},
      {kPlacementFloorType, PlacementAt(60, 10), "152 Specified place is already taken."},
      // Walls: on the floor, on a free side, not doubling the wall across the same line.
      {kPlacementWallType, PlacementAt(21, 21, 90), ""},
      {kPlacementWallType, PlacementAt(20, 20, 270), ""},
      {kPlacementWallType, PlacementAt(20, 20, 0), "152 Specified place is already taken."},
      {kPlacementWallType, PlacementAt(20, 21, 180),
       "152 Cannot place wall, because the adjacent one is already placed."},
      {kPlacementWallType, PlacementAt(30, 30, 0), "152 WoodenWalls must be placed on floor."},
      {kPlacementWallType, PlacementAt(20, 20, 45),
       "3 Specified SceneObjectPlace angle is invalid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.at.At.X) + ", " +
                 std::to_string(c.at.At.Y) + ", " + std::to_string(c.at.Angle));
    EXPECT_EQ(FaultAt(Row(c.type), c.at), c.fault);
  }
}

TEST_F(ScenePlacementTest, AWallNeedsItsFloorsOnOneSideOfItsLine) {
  ObjectTypeRow stoneOnly = Row(kPlacementWallType);
  stoneOnly.PlaceRequirements->FloorsIds = {12345};
  EXPECT_EQ(FaultAt(stoneOnly, PlacementAt(21, 20, 0)),
            "3 Specified SceneObject cannot be placed on WoodenFloor.");
  // A wall on the room's edge whose far side has no floor finds none it may stand on.
  EXPECT_EQ(FaultAt(stoneOnly, PlacementAt(21, 21, 0)),
            "3 Did not found floor to place WoodenWalls.");
}

TEST_F(ScenePlacementTest, FurnitureStaysOffWallsAndUnderItsLimit) {
  // A 2 x 2 piece over the room would straddle the wall on (20, 20).
  ObjectTypeRow table = Row(kPlacementCampfireType);
  table.Physics = PhysicsRow{2, 2};
  table.PlaceRequirements.reset();
  EXPECT_EQ(FaultAt(table, PlacementAt(20, 20)), "152 Cannot place furniture, because of walls.");
  EXPECT_EQ(FaultAt(table, PlacementAt(30, 20)), "");
  // A floor cannot go under furniture.
  AddObject(scene, Row(kPlacementCampfireType), PlacementAt(25, 25), 0);
  EXPECT_EQ(FaultAt(Row(kPlacementFloorType), PlacementAt(25, 25)),
            "152 Floor cannot be placed on furniture.");

  // The limit counts every level of the chain: a campfire's next level is one of it.
  ObjectTypeRow limited = Row(kPlacementCampfireType);
  limited.PlaceRequirements = PlaceRequirementsRow{{}, 2};
  EXPECT_EQ(FaultAt(limited, PlacementAt(30, 20)), "");
  AddObject(scene, Row(kPlacementNextCampfireType), PlacementAt(34, 20), 0);
  EXPECT_EQ(FaultAt(limited, PlacementAt(30, 20)),
            "152 Limit of SceneObjectTypeId.Campfire [ 2 ] on scene is reached.");
}

TEST_F(ScenePlacementTest, ARectangleGrowsFromItsCellByItsAngle) {
  // The bench is 2 x 1: at (14, 10) and 0 degrees it covers (13..14, 10); turned at 90 at
  // (x, y) it covers (x, y..y + 1).
  const ObjectTypeRow& bench = Row(kPlacementBenchType);
  const ObjectTypeRow& floor = Row(kPlacementFloorType);
  EXPECT_EQ(FaultAt(floor, PlacementAt(13, 10)), "152 Specified place is already taken.");
  EXPECT_EQ(FaultAt(floor, PlacementAt(15, 10)), "");
  EXPECT_EQ(FaultAt(bench, PlacementAt(16, 10, 0)), "");
  EXPECT_EQ(FaultAt(bench, PlacementAt(15, 10, 0)), "152 Specified place is already taken.");
  EXPECT_EQ(FaultAt(bench, PlacementAt(14, 11, 90)), "");
  EXPECT_EQ(FaultAt(bench, PlacementAt(14, 9, 90)), "152 Specified place is already taken.");
}

TEST_F(ScenePlacementTest, AFloorGoesOnlyWithNothingOnItsCell) {
  const std::optional<RuleFault> walled = RemovalFault(scene, 1);
  ASSERT_TRUE(walled);
  EXPECT_EQ(walled->Code(), 3);
  EXPECT_STREQ(walled->what(), "Floor cannot be removed if anything stands on it.");
  EXPECT_FALSE(RemovalFault(scene, 4));
}

}  // namespace
}  // namespace local_server
