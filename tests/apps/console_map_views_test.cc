/*
 * Checks which map cells ConsoleMapTileCells lists for a rectangle: those whose tile holds a
 * static tile, with the tiled map repeating in both directions. The tests share one small map and
 * compare cells as coordinate pairs, in order.
 */
#include "apps/headless_client/console_map_views.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"

namespace apps {
namespace {

using ::testing::ElementsAreArray;

// A 4 × 3 map whose tile (0, 0) sits at map cell (1, 0): static tiles at tiles (0, 0) and (2, 1),
// an event tile at (3, 2), the rest empty.
game::PveSceneTiledMap ConsoleMapTestTiles() {
  game::PveSceneTiledMap tiles;
  tiles.Size = std::make_shared<game::Vec2IntRef>(4, 3);
  // A cell plus the origin gives its tile: cell (1, 0) becomes tile (0, 0).
  tiles.Origin = std::make_shared<game::Vec2IntRef>(-1, 0);
  for (int i = 0; i < 12; ++i) tiles.Tiles.push_back(std::make_shared<game::PveTile>());
  tiles.Tiles[0]->StaticTile = std::make_shared<game::StaticPveTile>();
  // Tiles are stored row by row, so the index is x + 4 * y: 2 + 4 is tile (2, 1), at cell (3, 1).
  tiles.Tiles[2 + 4]->StaticTile = std::make_shared<game::StaticPveTile>();
  tiles.Tiles[3 + 8]->EventTile = std::make_shared<game::EventPveTile>();
  return tiles;
}

TEST(ConsoleMapTileCellsTest, TheStaticTilesInsideTheRectangleRowByRowTheMapRepeating) {
  const game::PveSceneTiledMap tiles = ConsoleMapTestTiles();
  struct Case {
    const char* name;
    // Lowest and highest x, then lowest and highest y, both ends included.
    game::MapRectStruct rect;
    std::vector<std::pair<int32_t, int32_t>> cells;
  };
  // Negative cells must wrap upwards: (-1, -2) plus the origin is (-2, -2), and adding the size 4
  // × 3 gives tile (2, 1), a static one. Cell (0, 2) wraps to (3, 2), the event tile, and is left
  // out.
  const std::vector<Case> cases{
      {"one map's area", {0, 3, 0, 2}, {{1, 0}, {3, 1}}},
      {"the corners are inside", {1, 3, 0, 1}, {{1, 0}, {3, 1}}},
      {"one cell", {3, 3, 1, 1}, {{3, 1}}},
      {"an empty cell or an event's", {0, 0, 2, 2}, {}},
      {"across the origin, the map repeating", {-3, 1, -2, 0}, {{-1, -2}, {-3, 0}, {1, 0}}},
      {"a map size on", {4, 7, 3, 5}, {{5, 3}, {7, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const game::Vec2Int& cell : ConsoleMapTileCells(tiles, c.rect)) {
      shown.emplace_back(cell.X(), cell.Y());
    }
    // The order counts too: lower y first, then lower x.
    EXPECT_THAT(shown, ElementsAreArray(c.cells));
  }
}

TEST(ConsoleMapTileCellsTest, AMapWithoutASizeOrWithAShortTileListShowsNoneWhereNoTileIs) {
  game::PveSceneTiledMap tiles = ConsoleMapTestTiles();
  // Indexes 0 to 4 remain while Size still says 4 × 3, so index 6 must be skipped, not read.
  tiles.Tiles.resize(5);  // the second row's static tile is past the end
  std::vector<std::pair<int32_t, int32_t>> shown;
  for (const game::Vec2Int& cell : ConsoleMapTileCells(tiles, {0, 3, 0, 2})) {
    shown.emplace_back(cell.X(), cell.Y());
  }
  EXPECT_THAT(shown, ElementsAreArray(std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  // A width of 0 gives nothing to wrap by, so the result must be empty.
  tiles.Size = std::make_shared<game::Vec2IntRef>(0, 3);
  EXPECT_TRUE(ConsoleMapTileCells(tiles, {0, 3, 0, 2}).empty());
  tiles.Size.reset();
  EXPECT_TRUE(ConsoleMapTileCells(tiles, {0, 3, 0, 2}).empty());
}

}  // namespace
}  // namespace apps
