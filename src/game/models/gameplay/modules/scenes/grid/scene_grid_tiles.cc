/*
 * Checks a grid's size before taking memory for its cells, so a negative or oversized one throws
 * and a valid one starts Free.
 */
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tiles.h"

#include "base/exceptions.h"

namespace game {

SceneGridTiles::SceneGridTiles(int32_t width, int32_t height)
    : _width(width), _height(height), _refusesPlacement(false) {
  if (!IsValidSize(width, height)) {
    throw base::ArgumentOutOfRangeException("width", "The grid's size is out of bounds.");
  }
  _tiles.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

}  // namespace game
