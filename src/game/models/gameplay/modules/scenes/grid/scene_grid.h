#pragma once

// The building grid of a scene with its writes: built from the scene's objects and kept in step
// as objects are placed and removed. The grid is derived data, never sent to the server.
//
// A scene whose size is negative or larger than SceneGridTiles allows gets an empty grid that
// refuses every placement ("Specified object placement is out of Scene bounds."); one error is
// logged when it is built. Writes outside the tile array are skipped.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/scenes/grid/scene_grid_read_only.h"

namespace game {

class Vec2DoubleRef;
struct Scene;
struct SceneObject;

class SceneGrid : public SceneGridReadOnly {
 public:
  // New tiles, all Free, and the window (0, 0, width, height).
  SceneGrid(int32_t width, int32_t height);
  // A window over existing tiles.
  SceneGrid(std::shared_ptr<SceneGridTiles> tiles, Vec2Int position, int32_t width, int32_t height);
  // The scene's grid: every object placed in the scene's order, then the border of ExitOffset
  // cells along all four edges made exactly Closed, rows first, clipped to the scene. An object
  // whose tile cannot be computed (a wall at an angle other than 0, 90, 180 or 270) is left off,
  // logged once with a full refresh asked for; Place keeps refusing it for checks and commands.
  explicit SceneGrid(const Scene& scene);

  void SetTile(int32_t x, int32_t y, SceneGridTile tile) noexcept { Tiles()->Set(x, y, tile); }
  void SetTile(double x, double y, SceneGridTile tile) noexcept;
  void SetTile(const Vec2DoubleRef& position, SceneGridTile tile) noexcept;

  // Adds the tile kind of the object to every cell it covers, column by column; removing clears
  // it again. Mobs and players never mark the grid, nor do objects without a place or whose type
  // has no row. Place throws code 3 for a wall at an angle other than 0, 90, 180 or 270; Remove
  // of such an object clears nothing.
  void Place(const SceneObject& sceneObject);
  void Remove(const SceneObject& sceneObject);

 private:
  // Applies `change` to the object's tile kind and each covered cell's tile.
  template <class TChange>
  void Mark(const SceneObject& sceneObject, TChange&& change);
};

}  // namespace game
