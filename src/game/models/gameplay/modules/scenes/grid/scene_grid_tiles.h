#pragma once

// The tiles of one scene's building grid, shared by the scene's grid and every window taken from
// it, indexed [x, y] with x from 0 to Width - 1 and y from 0 to Height - 1 (stored column by
// column). A read outside the array answers Closed, so such a cell carries no wall or floor; a
// write outside is skipped. The array also owns the scratch state of the room searches.
//
// Not thread-safe: the scene's model guard serialises every use of its grid.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/modules/scenes/grid/closed_space.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_cell_set.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tile.h"

namespace game {

class SceneGridTiles {
 public:
  // The largest grid kept: a side of at most kMaxSide cells and at most kMaxCells in all.
  static constexpr int32_t kMaxSide = 4096;
  static constexpr int64_t kMaxCells = 1048576;

  // Whether a grid of that size may be built.
  static constexpr bool IsValidSize(int64_t width, int64_t height) noexcept {
    return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxCells;
  }

  // An empty array that refuses every placement: for a scene whose size is not valid.
  SceneGridTiles() = default;
  // All Free; the size must be valid (IsValidSize), else ArgumentOutOfRangeException.
  SceneGridTiles(int32_t width, int32_t height);

  int32_t Width() const noexcept { return _width; }
  int32_t Height() const noexcept { return _height; }
  size_t CellCount() const noexcept { return _tiles.size(); }
  // Set for the empty array of a scene whose size is not valid.
  bool RefusesPlacement() const noexcept { return _refusesPlacement; }

  constexpr bool InBounds(int64_t x, int64_t y) const noexcept {
    return x >= 0 && y >= 0 && x < _width && y < _height;
  }
  // The index of a cell InBounds.
  size_t IndexOf(int32_t x, int32_t y) const noexcept {
    return static_cast<size_t>(x) * static_cast<size_t>(_height) + static_cast<size_t>(y);
  }

  // Closed outside the array.
  SceneGridTile Get(int64_t x, int64_t y) const noexcept {
    if (!InBounds(x, y)) return SceneGridTile::Closed;
    return static_cast<SceneGridTile>(
        _tiles[IndexOf(static_cast<int32_t>(x), static_cast<int32_t>(y))]);
  }
  // Skipped outside the array. Only the bits up to Furniture are kept.
  void Set(int64_t x, int64_t y, SceneGridTile tile) noexcept {
    if (!InBounds(x, y)) return;
    _tiles[IndexOf(static_cast<int32_t>(x), static_cast<int32_t>(y))] = static_cast<uint8_t>(tile);
  }

  // The room searches' state. The room buffer is shared by every window of the array: a room
  // query clears it before it searches and reads it only until it answers.
  SceneGridCellSet RoomBuffer;
  ClosedSpace Rooms;

 private:
  int32_t _width = 0;
  int32_t _height = 0;
  bool _refusesPlacement = true;
  std::vector<uint8_t> _tiles;  // the flags fit 7 bits
};

}  // namespace game
