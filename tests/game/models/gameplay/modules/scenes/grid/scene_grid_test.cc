// The scene's building grid: how it is built from a scene, how objects mark and unmark it, the
// windows over it, the room tests, and what it does with scenes and objects that reach outside it.

#include "game/models/gameplay/modules/scenes/grid/scene_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/models/common/vec2_double_ref.h"
#include "scene_grid_fixture.h"
#include "support/log_capture.h"

namespace game {
namespace {

using test::Describe;
using test::Id;
using test::SceneGridFixture;
using test::Tile;

class SceneGridTest : public SceneGridFixture {
 protected:
  // The grid's rows from the top (the largest y) down, one character a cell: '#' exactly Closed,
  // '.' Free, '?' anything else.
  static std::vector<std::string> Picture(const SceneGrid& grid) {
    std::vector<std::string> rows;
    for (int32_t y = grid.Height() - 1; y >= 0; --y) {
      std::string row;
      for (int32_t x = 0; x < grid.Width(); ++x) {
        const Tile tile = grid.Tile(x, y);
        row += tile == Tile::Closed ? '#' : tile == Tile::Free ? '.' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Floors on every cell of [x0, x1] x [y0, y1], written straight into the tiles.
  static void Floors(SceneGrid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t x = x0; x <= x1; ++x) {
      for (int32_t y = y0; y <= y1; ++y) grid.SetTile(x, y, grid.Tile(x, y) | Tile::Floor);
    }
  }
  static void AddWall(SceneGrid& grid, int32_t x, int32_t y, Tile wall) {
    grid.SetTile(x, y, grid.Tile(x, y) | wall);
  }
  // Walls on the outer sides of the rectangle [x0, x1] x [y0, y1].
  static void Enclose(SceneGrid& grid, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t x = x0; x <= x1; ++x) {
      AddWall(grid, x, y0, Tile::BottomWall);
      AddWall(grid, x, y1, Tile::TopWall);
    }
    for (int32_t y = y0; y <= y1; ++y) {
      AddWall(grid, x0, y, Tile::LeftWall);
      AddWall(grid, x1, y, Tile::RightWall);
    }
  }
};

TEST_F(SceneGridTest, TheBorderIsExactlyClosedOverWhateverTheObjectsMarked) {
  Add(Id::WoodenFloor, 5, 0);  // on the border
  Add(Id::StoneTable, 2, 7);   // covers (1, 7) and (2, 7)
  Add(Id::WoodenFloor, 4, 4);  // inside
  Add(Id::PineTreeBig, 0, 3);
  const SceneGrid grid(MakeScene(10, 8, 1));
  EXPECT_EQ(grid.Width(), 10);
  EXPECT_EQ(grid.Height(), 8);
  EXPECT_EQ(Picture(grid), (std::vector<std::string>{
                               "##########",
                               "#........#",
                               "#........#",
                               "#...?....#",
                               "#........#",
                               "#........#",
                               "#........#",
                               "##########",
                           }));
  EXPECT_EQ(grid.Tile(4, 4), Tile::Floor);
}

TEST_F(SceneGridTest, ABorderWiderThanHalfTheSceneClosesItAllAndANegativeOneNothing) {
  Add(Id::WoodenFloor, 2, 2);
  for (int32_t offset : {3, 4, 100, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(offset);
    const SceneGrid grid(MakeScene(5, 6, offset));
    EXPECT_EQ(Picture(grid), std::vector<std::string>(6, "#####"));
  }
  const SceneGrid open(MakeScene(5, 6, -2));
  EXPECT_EQ(open.Tile(0, 0), Tile::Free);
  EXPECT_EQ(open.Tile(2, 2), Tile::Floor);
}

TEST_F(SceneGridTest, ObjectsMarkTheirTileKindOnTheCellsTheyCoverAndMobsNever) {
  SceneGrid grid(10, 10);
  const auto tree = Add(Id::PineTreeBig, 3, 3);
  const auto bed = Add(Id::Bed, 5.4, 4.6);  // the cell (5, 5); at 0 degrees it covers (3..5, 4..5)
  grid.Place(*tree);
  grid.Place(*bed);
  EXPECT_EQ(grid.Tile(3, 3), Tile::Closed);
  for (int32_t x = 3; x <= 5; ++x) {
    for (int32_t y = 4; y <= 5; ++y) EXPECT_EQ(grid.Tile(x, y), Tile::Furniture) << x << "," << y;
  }
  EXPECT_EQ(grid.Tile(6, 5), Tile::Free);
  EXPECT_EQ(grid.Tile(*bed), Tile::Furniture);
  EXPECT_EQ(grid.Tile(*tree), Tile::Closed);

  grid.Remove(*tree);
  EXPECT_EQ(grid.Tile(3, 3), Tile::Free);

  // A mob dying on a closed cell leaves it closed; placing one marks nothing.
  grid.SetTile(7, 7, Tile::Closed);
  const auto hog = Add(Id::Hog, 7, 7);
  grid.Remove(*hog);
  EXPECT_EQ(grid.Tile(7, 7), Tile::Closed);
  const auto walker = Add(Id::Hog, 8, 8);
  grid.Place(*walker);
  EXPECT_EQ(grid.Tile(8, 8), Tile::Free);

  // Removing clears only the object's own kind.
  grid.SetTile(4, 4, Tile::Furniture | Tile::Floor);
  grid.Remove(*bed);
  EXPECT_EQ(grid.Tile(4, 4), Tile::Floor);
  EXPECT_EQ(grid.Tile(5, 5), Tile::Free);
}

TEST_F(SceneGridTest, WindowsShareTheTilesAndKeepTheirOwnBounds) {
  SceneGrid grid(10, 10);
  const SceneGridReadOnly window = grid.SubGrid(2, 3, 4, 2);  // (2..5, 3..4)
  grid.SetTile(3, 4, Tile::Floor);
  EXPECT_EQ(window.Tile(3, 4), Tile::Floor);
  EXPECT_EQ(window.Tile(Vec2Int(3, 4)), Tile::Floor);
  EXPECT_EQ(window.Tile(3.99, 4.7), Tile::Floor);
  EXPECT_EQ(window.Tile(Vec2DoubleRef(3.5, 4.2)), Tile::Floor);
  EXPECT_EQ(window.Tile(*SceneObjectPlace::Create(3.2, 4.9)), Tile::Floor);
  EXPECT_EQ(window.Tile(9, 9), Tile::Free);  // reads ignore the window
  EXPECT_EQ(window.Left(), 2);
  EXPECT_EQ(window.Right(), 6);
  EXPECT_EQ(window.Top(), 3);
  EXPECT_EQ(window.Bottom(), 5);
  EXPECT_EQ(window.Size(), 8);

  EXPECT_TRUE(window.Contains(2, 3));
  EXPECT_TRUE(window.Contains(5, 4));
  EXPECT_FALSE(window.Contains(6, 4));
  EXPECT_FALSE(window.Contains(5, 5));
  EXPECT_TRUE(window.Contains(Vec2DoubleRef(5.9, 4.9)));
  EXPECT_TRUE(SceneGridReadOnly::Contains(1, 1, Vec2Int(1, 1), 1, 1));
  EXPECT_FALSE(SceneGridReadOnly::Contains(2, 1, Vec2Int(1, 1), 1, 1));

  const SceneGridReadOnly holed = window.Without(3, 3, 2, 2);
  EXPECT_FALSE(holed.Contains(3, 4));
  EXPECT_TRUE(holed.Contains(2, 4));
  EXPECT_EQ(holed.Size(), 4);
  EXPECT_TRUE(window.Contains(Tile::Floor | Tile::Closed));
  EXPECT_FALSE(holed.Contains(Tile::Floor));

  // Filled: every cell that is not left out shares a bit.
  Floors(grid, 2, 3, 2, 4);
  Floors(grid, 5, 3, 5, 4);
  EXPECT_FALSE(window.IsFilledWith(Tile::Floor));
  EXPECT_TRUE(holed.IsFilledWith(Tile::Floor));
  EXPECT_TRUE(grid.SubGrid(0, 0, 0, 0).IsFilledWith(Tile::Floor));

  EXPECT_TRUE(window.Overlaps(grid.SubGrid(5, 4, 1, 1)));
  EXPECT_FALSE(window.Overlaps(grid.SubGrid(6, 3, 2, 2)));  // touching edges
  EXPECT_FALSE(window.Overlaps(grid.SubGrid(2, 5, 2, 2)));

  // Reals: the cell of (x + 0.5, y + 0.5).
  const SceneGridReadOnly rounded = grid.SubGrid(2.5, 3.49, 1, 1);
  EXPECT_EQ(rounded.Position(), Vec2Int(3, 3));
  // A type's footprint: the bed at 0 degrees reaches down and left from its cell.
  const SceneGridReadOnly bed = grid.SubGrid(Type(Id::Bed), 5.4, 4.6, 0);
  EXPECT_EQ(bed.Position(), Vec2Int(3, 4));
  EXPECT_EQ(bed.Width(), 3);
  EXPECT_EQ(bed.Height(), 2);
  const SceneGridReadOnly turned = grid.SubGrid(Type(Id::Bed), *SceneObjectPlace::Create(5, 5, 90));
  EXPECT_EQ(turned.Position(), Vec2Int(4, 5));
  EXPECT_EQ(turned.Width(), 2);
  EXPECT_EQ(turned.Height(), 3);
}

TEST_F(SceneGridTest, AFloorAreaClosedByWallsIsARoomUntilAWallOpensIt) {
  SceneGrid grid(8, 8);
  Floors(grid, 2, 2, 3, 3);
  Enclose(grid, 2, 2, 3, 3);
  EXPECT_TRUE(grid.IsInClosedSpace(2, 2));
  EXPECT_TRUE(grid.IsInClosedSpace(3, 3));
  EXPECT_TRUE(grid.AreInSameClosedSpace(2, 2, 3, 3));
  EXPECT_FALSE(grid.AreInSameClosedSpace(2, 2, 4, 4));
  EXPECT_FALSE(grid.IsInClosedSpace(5, 5));   // no floor
  EXPECT_FALSE(grid.IsInClosedSpace(-1, 2));  // outside

  // A wall recorded on the neighbour's side closes the line as well.
  grid.SetTile(3, 3, Tile::Floor | Tile::RightWall);
  grid.SetTile(3, 4, Tile::BottomWall);
  EXPECT_TRUE(grid.IsInClosedSpace(2, 2));
  grid.SetTile(3, 4, Tile::Free);
  EXPECT_FALSE(grid.IsInClosedSpace(2, 2));
  EXPECT_FALSE(grid.AreInSameClosedSpace(2, 2, 3, 3));
  // An opening that leads outside the window counts as closed.
  EXPECT_TRUE(grid.SubGrid(2, 2, 2, 2).IsInClosedSpace(2, 2));
  EXPECT_TRUE(grid.SubGrid(2, 2, 2, 2).AreInSameClosedSpace(3, 3, 2, 2));
  // So does one into the excluded rectangle.
  EXPECT_TRUE(grid.SubGrid(2, 2, 2, 3).Without(3, 4, 1, 1).IsInClosedSpace(2, 2));

  // An inner wall splits the room in two; each half is a room of its own.
  grid.SetTile(3, 4, Tile::BottomWall);
  AddWall(grid, 2, 2, Tile::RightWall);
  AddWall(grid, 2, 3, Tile::RightWall);
  EXPECT_TRUE(grid.IsInClosedSpace(2, 2));
  EXPECT_FALSE(grid.AreInSameClosedSpace(2, 2, 3, 2));
  EXPECT_TRUE(grid.AreInSameClosedSpace(2, 2, 2, 3));
}

TEST_F(SceneGridTest, ARoomOfFortyThousandCellsIsSearchedWithoutExhaustingTheStack) {
  SceneGrid grid(202, 202);
  Floors(grid, 1, 1, 200, 200);
  // The ring around it has no floor: open, the area is no room...
  EXPECT_FALSE(grid.IsInClosedSpace(1, 1));
  // ...but inside a window that ends at its edges it is, and again after walls close it.
  const SceneGridReadOnly sector = grid.SubGrid(1, 1, 200, 200);
  EXPECT_TRUE(sector.IsInClosedSpace(100, 100));
  EXPECT_TRUE(sector.AreInSameClosedSpace(1, 1, 200, 200));
  Enclose(grid, 1, 1, 200, 200);
  for (int i = 0; i < 3; ++i) {  // the scratch state is reused search after search
    EXPECT_TRUE(grid.AreInSameClosedSpace(200, 1, 1, 200));
    EXPECT_FALSE(grid.AreInSameClosedSpace(200, 1, 0, 0));
  }
  // A single cell without a floor deep inside opens the whole area.
  grid.SetTile(150, 150, Tile::Free);
  EXPECT_FALSE(grid.IsInClosedSpace(1, 1));
}

TEST_F(SceneGridTest, ObjectsReachingOutsideTheSceneWriteOnlyTheCellsInside) {
  // The bed at (0.2, 0.2) covers (-2..0, -1..0); the absurdly long piece reaches 2e9 cells left;
  // a place with a NaN coordinate lies far outside.
  const auto bed = Add(Id::Bed, 0.2, 0.2);
  const auto giant = Add(Id::HugeBarrels, 3, 2);
  Add(Id::PineTreeBig, std::numeric_limits<double>::quiet_NaN(), 1);
  Add(Id::PineTreeBig, 1e300, -1e300);
  SceneGrid grid(MakeScene(5, 4, 0));
  EXPECT_EQ(grid.Tile(0, 0), Tile::Furniture);
  EXPECT_EQ(grid.Tile(1, 0), Tile::Free);
  for (int32_t x = 0; x <= 3; ++x) EXPECT_EQ(grid.Tile(x, 2), Tile::Furniture) << x;
  EXPECT_EQ(grid.Tile(4, 2), Tile::Free);
  EXPECT_EQ(grid.Tile(0, 1), Tile::Free);
  // Reads outside the tiles answer Closed, whatever the window says.
  EXPECT_EQ(grid.Tile(-1, 0), Tile::Closed);
  EXPECT_EQ(grid.Tile(5, 0), Tile::Closed);
  EXPECT_EQ(grid.Tile(std::numeric_limits<int32_t>::min(), 0), Tile::Closed);
  EXPECT_TRUE(grid.SubGrid(3, 0, 5, 1).Contains(Tile::Closed));
  EXPECT_FALSE(grid.SubGrid(3, 0, 5, 1).Without(5, 0, 3, 1).Contains(Tile::Closed));
  EXPECT_FALSE(grid.SubGrid(-3, 2, 7, 1).IsFilledWith(Tile::Furniture));
  EXPECT_TRUE(grid.SubGrid(-3, 2, 7, 1).IsFilledWith(Tile::Furniture | Tile::Closed));

  grid.Remove(*giant);
  grid.Remove(*bed);
  EXPECT_EQ(Picture(grid), std::vector<std::string>(4, "....."));
  grid.SetTile(-1, 0, Tile::Floor);
  grid.SetTile(1e12, 0.0, Tile::Floor);
  EXPECT_EQ(Picture(grid), std::vector<std::string>(4, "....."));

  // A bed reaching beyond the right edge finds the cells there closed.
  EXPECT_EQ(Describe(grid.ValidatePlacement(objects, Type(Id::Bed), 4, 3, 180)),
            "152 Specified place is already taken.");
  EXPECT_EQ(Describe(grid.ValidatePlacement(objects, Type(Id::Bed), 0.2, 0.2, 0)),
            "3 Specified object placement is out of Scene bounds.");
  // Coordinates without a cell are outside, though the footprint's edges would wrap around.
  for (double x : {std::numeric_limits<double>::quiet_NaN(), 1e12, -1e12}) {
    EXPECT_EQ(Describe(grid.ValidatePlacement(objects, Type(Id::Bed), x, 1, 0)),
              "3 Specified object placement is out of Scene bounds.")
        << x;
  }
}

TEST_F(SceneGridTest, AnAbsurdSceneSizeGivesAnEmptyGridThatRefusesEveryPlacement) {
  Add(Id::PineTreeBig, 1, 1);
  const struct {
    int32_t sizeX;
    int32_t sizeY;
  } kSizes[] = {{-1, 10}, {10, -1}, {4097, 10}, {10, 4097}, {1025, 1024}, {2147483647, 2}};
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.sizeX) + " x " + std::to_string(size.sizeY));
    test_support::LogCapture logs;
    const SceneGrid grid(MakeScene(size.sizeX, size.sizeY, 1));
    EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 1u);
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "every placement is refused"));
    EXPECT_EQ(grid.Width(), 0);
    EXPECT_EQ(grid.Height(), 0);
    EXPECT_EQ(grid.Tile(1, 1), Tile::Closed);
    EXPECT_FALSE(grid.IsInClosedSpace(1, 1));
    EXPECT_EQ(Describe(grid.ValidatePlacement(objects, Type(Id::Throne), 1, 1, 0)),
              "3 Specified object placement is out of Scene bounds.");
    EXPECT_EQ(Describe(grid.ValidateMovement(objects, Type(Id::Throne),
                                             *SceneObjectPlace::Create(1, 1, 0), 1, 1, 90)),
              "3 Specified object placement is out of Scene bounds.");
  }
  // The largest grids kept.
  for (const auto& [sizeX, sizeY] :
       {std::pair{4096, 256}, std::pair{1024, 1024}, std::pair{0, 0}}) {
    test_support::LogCapture logs;
    const SceneGrid grid(sizeX, sizeY);
    EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 0u);
    EXPECT_EQ(grid.Width(), sizeX);
  }
}

}  // namespace
}  // namespace game
