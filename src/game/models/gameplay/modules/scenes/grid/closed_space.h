#pragma once

// The room search of the building grid. A room is a set of floor cells closed on every side: a
// side is closed by a wall of the cell or the opposite wall of its neighbour, and a side facing
// a cell outside the searched window counts as closed. The search gathers every cell reachable
// from the start through open sides and succeeds when all of them carry a floor.
//
// The search walks with an explicit stack, visiting the sides of each cell in the order top,
// bottom, left, right and a neighbour's sides before the next side of the cell, as a recursive
// walk would, so its depth is not bounded by the thread's stack. The gathered cells, the stack
// and the scratch set are kept between searches: a search allocates nothing once they have grown.
// One search runs at a time per tile array (the scene's model guard serialises them).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/models/gameplay/modules/scenes/grid/scene_grid_cell_set.h"

namespace game {

class SceneGridReadOnly;

class ClosedSpace {
 public:
  // Searches the room from (x, y) within the grid's window: fails when (x, y) is outside the
  // window or the tile array; on success adds the room's cells to `room`.
  bool Search(const SceneGridReadOnly& grid, int32_t x, int32_t y, SceneGridCellSet& room);

  SceneGridCellSet Buffer;  // the cells gathered by the search in progress

 private:
  struct Frame {
    int32_t x;
    int32_t y;
    int32_t side;  // the next side to visit: 0 top, 1 bottom, 2 left, 3 right
  };

  bool Gather(const SceneGridReadOnly& grid, int32_t x, int32_t y);

  std::vector<Frame> _stack;
  std::vector<size_t> _gathered;  // the indexes added to Buffer, in order
};

}  // namespace game
