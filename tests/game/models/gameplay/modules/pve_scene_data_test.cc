// The static-data section of the PvE locations: its read and the tiled world map's lookups.

#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"

namespace game {
namespace {

// A 10 x 8 map with its origin at tile (2, 3): each tile a fixed location whose scene type is
// the tile's index, but for index 5 (events only) and index 6 (empty).
std::string Map() {
  std::string tiles;
  for (int index = 0; index < 80; ++index) {
    if (!tiles.empty()) tiles += ",";
    if (index == 5) {
      tiles += R"({"v":{}})";
    } else if (index == 6) {
      tiles += "{}";
    } else {
      tiles += R"({"s":{"i":)" + std::to_string(index) + "}}";
    }
  }
  return R"({"p":{"m":{"Size":{"x":10,"y":8},"Origin":{"x":2,"y":3},"Tiles":[)" + tiles + "]}}}";
}

SceneTypeId Type(int32_t id) { return static_cast<SceneTypeId>(id); }

class PveSceneTiledMapTest : public ::testing::Test {
 protected:
  PveSceneTiledMapTest() {
    auto data = json::FromJsonStr<StaticData>(Map());
    map = data->PveScene->TiledMap;
  }

  int32_t IndexAt(int32_t x, int32_t y) const {
    return static_cast<int32_t>(map->Tile(x, y)->StaticTile->SceneTypeId);
  }

  std::shared_ptr<PveSceneTiledMap> map;
};

TEST_F(PveSceneTiledMapTest, ACellMapsToItsTileAcrossTheWrappedMap) {
  struct Case {
    int32_t x, y, index;
  };
  const Case cases[] = {{0, 0, 32}, {-3, 0, 39},  {8, 5, 0}, {18, -11, 0},
                        {7, 4, 79}, {-12, -3, 0}, {1, -3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(IndexAt(c.x, c.y), c.index);
    EXPECT_EQ(map->Tile(Vec2Int(c.x, c.y)), map->Tile(c.x, c.y));
    EXPECT_EQ(map->Tile(Vec2IntRef(c.x, c.y)), map->Tile(c.x, c.y));
  }
  // The extremes of a cell's coordinates wrap without overflowing.
  EXPECT_NO_THROW((void)map->Tile(2147483647, -2147483647 - 1));
}

TEST_F(PveSceneTiledMapTest, TheTileKindsFollowTheirParts) {
  const auto& events = map->Tile(3, -3);  // index 5
  EXPECT_TRUE(events->IsEvent());
  EXPECT_FALSE(events->IsStatic());
  const auto& empty = map->Tile(4, -3);  // index 6
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(map->Tile(0, 0)->IsStatic());
}

TEST_F(PveSceneTiledMapTest, TheNearestCellOfATargetIsFoundInSpiralOrderOrNone) {
  EXPECT_EQ(map->GetNearest(0, 0, {Type(32)}), Vec2Int(0, 0));
  // Index 33 is one cell to the right of (0, 0); index 22 one row up.
  EXPECT_EQ(map->GetNearest(0, 0, {Type(33)}), Vec2Int(1, 0));
  EXPECT_EQ(map->GetNearest(0, 0, {Type(22)}), Vec2Int(0, -1));
  // Neither an event tile nor an empty one is a target, and nothing matches an unknown type.
  EXPECT_EQ(map->GetNearest(0, 0, {Type(5), Type(6), Type(999)}), std::nullopt);
}

TEST_F(PveSceneTiledMapTest, AMapWithoutASizeOrWithTooFewTilesFailsItsLookups) {
  map->Tiles.resize(30);
  EXPECT_EQ(IndexAt(8, 5), 0);
  EXPECT_THROW((void)map->Tile(0, 0), std::out_of_range);  // index 32 is past the end
  map->Size->Y = 0;
  EXPECT_THROW((void)map->Tile(0, 0), base::InvalidOperationException);
  map->Size.reset();
  EXPECT_THROW((void)map->GetNearest(0, 0, {Type(1)}), base::InvalidOperationException);
}

}  // namespace
}  // namespace game
