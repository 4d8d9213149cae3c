#include "game/models/gameplay/modules/scenes/grid/closed_space.h"

#include "game/models/gameplay/modules/scenes/grid/scene_grid_read_only.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tiles.h"

namespace game {
namespace {

using Ext = SceneGridTileExtensions;

// The sides in visiting order: the step to the neighbour, the cell's own wall on that side and
// the neighbour's wall on the same line.
struct Side {
  int32_t dx;
  int32_t dy;
  SceneGridTile own;
  SceneGridTile opposite;
};
constexpr Side kSides[] = {
    {0, 1, SceneGridTile::TopWall, SceneGridTile::BottomWall},
    {0, -1, SceneGridTile::BottomWall, SceneGridTile::TopWall},
    {-1, 0, SceneGridTile::LeftWall, SceneGridTile::RightWall},
    {1, 0, SceneGridTile::RightWall, SceneGridTile::LeftWall},
};

}  // namespace

bool ClosedSpace::Search(const SceneGridReadOnly& grid, int32_t x, int32_t y,
                         SceneGridCellSet& room) {
  const SceneGridTiles& tiles = *grid.Tiles();
  if (!tiles.InBounds(x, y) || !grid.Contains(x, y)) return false;
  Buffer.Clear(tiles.CellCount());
  _gathered.clear();
  if (!Gather(grid, x, y)) return false;
  for (size_t index : _gathered) room.Add(index);
  return true;
}

// Depth first from (x, y); a cell without a floor anywhere on the way fails the whole search,
// as it fails every gathering that led to it.
bool ClosedSpace::Gather(const SceneGridReadOnly& grid, int32_t x, int32_t y) {
  const SceneGridTiles& tiles = *grid.Tiles();
  if (!Ext::HasFloor(tiles.Get(x, y))) return false;
  auto add = [&](int32_t cx, int32_t cy) {
    const size_t index = tiles.IndexOf(cx, cy);
    Buffer.Add(index);
    _gathered.push_back(index);
    _stack.push_back({cx, cy, 0});
  };
  _stack.clear();
  add(x, y);
  while (!_stack.empty()) {
    Frame& frame = _stack.back();
    if (frame.side == 4) {
      _stack.pop_back();
      continue;
    }
    const Side& side = kSides[frame.side++];
    const int32_t nx = frame.x + side.dx;
    const int32_t ny = frame.y + side.dy;
    // A neighbour outside the array lies outside every window and is not read.
    if (!tiles.InBounds(nx, ny) || !grid.Contains(nx, ny)) continue;
    if (Ext::Contains(tiles.Get(frame.x, frame.y), side.own) ||
        Ext::Contains(tiles.Get(nx, ny), side.opposite)) {
      continue;
    }
    if (Buffer.Contains(tiles.IndexOf(nx, ny))) continue;
    if (!Ext::HasFloor(tiles.Get(nx, ny))) {
      _stack.clear();
      return false;
    }
    add(nx, ny);  // may move the stack: `frame` is not used after this
  }
  return true;
}

}  // namespace game
