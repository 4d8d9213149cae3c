#pragma once

// A window over a scene's building grid: a rectangle of cells, perhaps without an inner
// rectangle, over the tiles that the scene's grid and all its windows share, in absolute cell
// coordinates. Windows are small values: taking one (the cells an object covers) copies no
// tiles. The reads, the room tests and the placement checks of build mode and the building
// commands; the checks return the failure to throw, so that build mode can try many places
// without exceptions.
//
// Y grows upward; in a window Top is the smaller y (Y) and Bottom is Y + Height, unlike Rect.
// Reals become cells by truncation toward zero through TruncateToInt32 (NaN and values out of
// range give INT32_MIN, far outside every scene). Reads outside the tile array answer Closed.
//
// Threads: used under the scene's model guard, which serialises every window of one array (the
// room searches share the array's scratch state).

#include <cstdint>
#include <memory>
#include <optional>

#include "base/dictionary.h"
#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tile.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tiles.h"

namespace game {

class IStaticDataService;
class Vec2DoubleRef;
struct SceneObject;
struct SceneObjectPlace;
struct SceneObjectType;
struct StaticData;

// Added to a place's coordinates before they are cut to whole cells.
inline constexpr double EngineGridOffset = 0.5;

// The scene's objects, in the scene's order.
using SceneGridObjects = base::Dictionary<int32_t, std::shared_ptr<SceneObject>>;

class SceneGridReadOnly {
 public:
  // Windows over existing tiles; the static data service is a required pull.
  SceneGridReadOnly(std::shared_ptr<SceneGridTiles> tiles, Vec2Int position, int32_t width,
                    int32_t height);
  SceneGridReadOnly(std::shared_ptr<SceneGridTiles> tiles, Vec2Int position, int32_t width,
                    int32_t height, Vec2Int excludedPosition, int32_t excludedWidth,
                    int32_t excludedHeight);

  const std::shared_ptr<SceneGridTiles>& Tiles() const noexcept { return _tiles; }
  const Vec2Int& Position() const noexcept { return _position; }
  int32_t X() const noexcept { return _position.X(); }
  int32_t Y() const noexcept { return _position.Y(); }
  int32_t Width() const noexcept { return _width; }
  int32_t Height() const noexcept { return _height; }
  int32_t Left() const noexcept { return X(); }
  int64_t Right() const noexcept { return int64_t{X()} + _width; }
  int32_t Top() const noexcept { return Y(); }
  int64_t Bottom() const noexcept { return int64_t{Y()} + _height; }
  const Vec2Int& ExcludedPosition() const noexcept { return _excludedPosition; }
  int32_t ExcludedWidth() const noexcept { return _excludedWidth; }
  int32_t ExcludedHeight() const noexcept { return _excludedHeight; }
  // Width * Height - ExcludedWidth * ExcludedHeight, in 64 bits.
  int64_t Size() const noexcept {
    return int64_t{_width} * _height - int64_t{_excludedWidth} * _excludedHeight;
  }

  // The tile at the absolute cell, without a window check; Closed outside the tile array.
  SceneGridTile Tile(int32_t x, int32_t y) const noexcept { return _tiles->Get(x, y); }
  SceneGridTile Tile(const Vec2Int& cell) const noexcept { return Tile(cell.X(), cell.Y()); }
  SceneGridTile Tile(double x, double y) const noexcept;
  SceneGridTile Tile(const Vec2DoubleRef& position) const noexcept;
  // The tile at the place's position (0, 0 without one).
  SceneGridTile Tile(const SceneObjectPlace& place) const noexcept;
  // Not a cell: the tile kind the object sets (TileFor of its type at its angle); Free when its
  // type has no row.
  SceneGridTile Tile(const SceneObject& sceneObject) const;

  // Whether the cell lies in the window and not in the excluded rectangle.
  bool Contains(int32_t x, int32_t y) const noexcept;
  bool Contains(const Vec2DoubleRef& position) const noexcept;
  static bool Contains(int32_t x, int32_t y, const Vec2Int& position, int32_t width,
                       int32_t height) noexcept;
  // Whether a cell of the window (not excluded) shares a bit with `tile`; cells outside the
  // tile array count as Closed.
  bool Contains(SceneGridTile tile) const noexcept;
  // Whether every cell of the window (not excluded) shares a bit with `tile`; true for an empty
  // window. Cells outside the tile array count as Closed.
  bool IsFilledWith(SceneGridTile tile) const noexcept;
  // Whether the two windows share a cell; touching edges do not.
  bool Overlaps(const SceneGridReadOnly& other) const noexcept;

  // New windows over the same tiles.
  SceneGridReadOnly SubGrid(int32_t x, int32_t y, int32_t width, int32_t height) const;
  // At the cell of (x + 0.5, y + 0.5) cut toward zero.
  SceneGridReadOnly SubGrid(double x, double y, int32_t width, int32_t height) const;
  // The cells an object of the type covers at (x, y) with the angle: the type's footprint
  // (Rect) at the whole-number coordinates (x + 0.5, y + 0.5) cut toward zero.
  SceneGridReadOnly SubGrid(const SceneObjectType& type, double x, double y, double angle) const;
  SceneGridReadOnly SubGrid(const SceneObjectType& type, const SceneObjectPlace& place) const;
  // A copy of this window without the inner rectangle.
  SceneGridReadOnly Without(int32_t x, int32_t y, int32_t width, int32_t height) const;

  // Whether (x, y) lies in a room of the window: every cell reachable from it through open
  // sides, inside the window, has a floor.
  bool IsInClosedSpace(int32_t x, int32_t y) const;
  // Whether (x1, y1) lies in a room of the window that holds (x2, y2).
  bool AreInSameClosedSpace(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

  // The checks: each returns the LogicException to throw, or nothing when the action is
  // allowed. `objects` are the scene's objects.
  //
  // Removing an object of the type from the place: a floor with anything on it is refused.
  std::optional<core::LogicException> ValidateRemove(const SceneObjectType& type,
                                                     const SceneObjectPlace& place) const;
  // Placing a new object of the type at (x, y) with the angle.
  std::optional<core::LogicException> ValidatePlacement(const SceneGridObjects& objects,
                                                        const SceneObjectType& type, double x,
                                                        double y, double angle) const;
  // Moving the object of the type standing at `place` to (x, y) with the angle; its own cells
  // do not block it.
  std::optional<core::LogicException> ValidateMovement(const SceneGridObjects& objects,
                                                       const SceneObjectType& type,
                                                       const SceneObjectPlace& place, double x,
                                                       double y, double angle) const;
  // A wall or floor part on the cells of `grid`.
  std::optional<core::LogicException> ValidateFacadePart(const SceneGridObjects& objects,
                                                         const SceneObjectType& type,
                                                         const SceneGridReadOnly& grid,
                                                         double angle) const;
  // Furniture on the cells of `grid`: no wall may stand between two of its own cells.
  std::optional<core::LogicException> ValidateFurniture(const SceneGridObjects& objects,
                                                        const SceneObjectType& type,
                                                        const SceneGridReadOnly& grid,
                                                        double angle) const;
  // The floors under the cells of `grid` against the type's allowed floors.
  std::optional<core::LogicException> ValidateFloor(const SceneGridObjects& objects,
                                                    const SceneObjectType& type,
                                                    const SceneGridReadOnly& grid,
                                                    double angle) const;
  // `count` more objects of the type's level chain against its MaxCount.
  std::optional<core::LogicException> ValidatePlacedCount(const SceneGridObjects& objects,
                                                          const SceneObjectType& type,
                                                          int32_t count) const;

 protected:
  // The static data in force, or null.
  std::shared_ptr<const StaticData> Data() const;
  // The row of the object's type in `data`, or null.
  static std::shared_ptr<const SceneObjectType> TypeOf(const StaticData* data,
                                                       const SceneObject& sceneObject);

  core::Dep<IStaticDataService> Static;  // pulled required by the constructors

 private:
  // Cells of the window, not excluded, that lie outside the tile array.
  bool HasCellsOutsideTiles() const noexcept;
  bool InExcluded(int64_t x, int64_t y) const noexcept;
  // Calls visit(x, y) for each cell of the window inside the tile array and not excluded,
  // column by column, until it answers false; false when it did.
  template <class TVisit>
  bool ForEachTileCell(TVisit&& visit) const;

  std::shared_ptr<SceneGridTiles> _tiles;
  Vec2Int _position;
  int32_t _width = 0;
  int32_t _height = 0;
  Vec2Int _excludedPosition;
  int32_t _excludedWidth = 0;
  int32_t _excludedHeight = 0;
};

}  // namespace game
