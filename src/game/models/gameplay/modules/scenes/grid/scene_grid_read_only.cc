/*
 * Answers reads and tests on a window by reducing reals, places and objects to whole absolute
 * cells. The tests on a whole window settle the cells beyond the tile array by arithmetic and walk
 * only those inside it. Sub-windows are copies holding the same shared tile pointer, so a write to
 * the tiles shows in each of them. The room queries are const yet change the array's shared
 * RoomBuffer, which has to be cleared before each search. Rows of static data are looked up anew
 * on each call, and a missing row is answered with null.
 */
#include "game/models/gameplay/modules/scenes/grid/scene_grid_read_only.h"

#include <algorithm>
#include <utility>

#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/rect.h"
#include "game/models/common/vec2_double_ref.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {
namespace {

using Ext = SceneGridTileExtensions;

// The cells of [x, x + width) x [y, y + height), none for a negative size.
int64_t Area(int64_t x0, int64_t y0, int64_t x1, int64_t y1) noexcept {
  // Equal or reversed edges give 0, so a window clipped to nothing needs no case of its own. Edges
  // 2, 0, 5, 4 give 3 * 4 = 12.
  return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

}  // namespace

SceneGridReadOnly::SceneGridReadOnly(std::shared_ptr<SceneGridTiles> tiles, Vec2Int position,
                                     int32_t width, int32_t height)
    : SceneGridReadOnly(std::move(tiles), position, width, height, Vec2Int::Zero, 0, 0) {}

// Null tiles are replaced by a new empty array, which answers Closed to every read and refuses
// placement, so the other methods use _tiles without a null test.
SceneGridReadOnly::SceneGridReadOnly(std::shared_ptr<SceneGridTiles> tiles, Vec2Int position,
                                     int32_t width, int32_t height, Vec2Int excludedPosition,
                                     int32_t excludedWidth, int32_t excludedHeight)
    : Static(core::PullRequired<IStaticDataService>()),
      _tiles(tiles ? std::move(tiles) : std::make_shared<SceneGridTiles>()),
      _position(position),
      _width(width),
      _height(height),
      _excludedPosition(excludedPosition),
      _excludedWidth(excludedWidth),
      _excludedHeight(excludedHeight) {}

SceneGridTile SceneGridReadOnly::Tile(double x, double y) const noexcept {
  return Tile(TruncateToInt32(x), TruncateToInt32(y));
}

SceneGridTile SceneGridReadOnly::Tile(const Vec2DoubleRef& position) const noexcept {
  return Tile(position.X, position.Y);
}

SceneGridTile SceneGridReadOnly::Tile(const SceneObjectPlace& place) const noexcept {
  return Tile(place.X(), place.Y());
}

SceneGridTile SceneGridReadOnly::Tile(const SceneObject& sceneObject) const {
  const auto data = Data();
  const auto type = TypeOf(data.get(), sceneObject);
  if (!type) return SceneGridTile::Free;
  // An object without a place is taken at angle 0, so a wall gives Wall0. TileFor throws for a
  // wall at an angle that matches no side, which is why this overload is not noexcept.
  return Ext::TileFor(*type, sceneObject.Place ? sceneObject.Place->Angle : 0.0);
}

bool SceneGridReadOnly::InExcluded(int64_t x, int64_t y) const noexcept {
  // The far edges are summed in 64 bits so that a rectangle near the int32 limit cannot wrap. A
  // rectangle of zero size, as SubGrid sets, holds no cell.
  return x >= _excludedPosition.X() && x < int64_t{_excludedPosition.X()} + _excludedWidth &&
         y >= _excludedPosition.Y() && y < int64_t{_excludedPosition.Y()} + _excludedHeight;
}

bool SceneGridReadOnly::Contains(int32_t x, int32_t y) const noexcept {
  return x >= X() && x < Right() && y >= Y() && y < Bottom() && !InExcluded(x, y);
}

bool SceneGridReadOnly::Contains(const Vec2DoubleRef& position) const noexcept {
  return Contains(TruncateToInt32(position.X), TruncateToInt32(position.Y));
}

bool SceneGridReadOnly::Contains(int32_t x, int32_t y, const Vec2Int& position, int32_t width,
                                 int32_t height) noexcept {
  return x >= position.X() && x < int64_t{position.X()} + width && y >= position.Y() &&
         y < int64_t{position.Y()} + height;
}

bool SceneGridReadOnly::HasCellsOutsideTiles() const noexcept {
  const int64_t w = _tiles->Width();
  const int64_t h = _tiles->Height();
  const int64_t x0 = X(), y0 = Y(), x1 = Right(), y1 = Bottom();
  // Counting areas avoids visiting cells of a window that may be huge. Take a 3 by 2 window at
  // (-1, 0) over a 10 by 10 array: 6 cells, 4 of them inside. Excluding the 1 by 2 strip at (-1,
  // 0) gives 2 excluded and 0 of them inside, so (6 - 4) - (2 - 0) = 0 and nothing is left
  // outside.
  const int64_t window = Area(x0, y0, x1, y1);
  const int64_t inside =
      Area(std::max<int64_t>(x0, 0), std::max<int64_t>(y0, 0), std::min(x1, w), std::min(y1, h));
  // The excluded cells of the window, and those of them inside the array.
  const int64_t ex0 = std::max<int64_t>(x0, _excludedPosition.X());
  const int64_t ey0 = std::max<int64_t>(y0, _excludedPosition.Y());
  const int64_t ex1 = std::min(x1, int64_t{_excludedPosition.X()} + _excludedWidth);
  const int64_t ey1 = std::min(y1, int64_t{_excludedPosition.Y()} + _excludedHeight);
  const int64_t excluded = Area(ex0, ey0, ex1, ey1);
  const int64_t excludedInside = Area(std::max<int64_t>(ex0, 0), std::max<int64_t>(ey0, 0),
                                      std::min(ex1, w), std::min(ey1, h));
  return (window - inside) - (excluded - excludedInside) > 0;
}

template <class TVisit>
bool SceneGridReadOnly::ForEachTileCell(TVisit&& visit) const {
  // Clipping to the array first bounds the walk by the array's size, whatever the window's size.
  // The cells dropped here are the ones HasCellsOutsideTiles reports, so callers have to ask it
  // separately.
  const int64_t x0 = std::max<int64_t>(X(), 0);
  const int64_t y0 = std::max<int64_t>(Y(), 0);
  const int64_t x1 = std::min<int64_t>(Right(), _tiles->Width());
  const int64_t y1 = std::min<int64_t>(Bottom(), _tiles->Height());
  for (int64_t x = x0; x < x1; ++x) {
    for (int64_t y = y0; y < y1; ++y) {
      if (InExcluded(x, y)) continue;
      if (!visit(static_cast<int32_t>(x), static_cast<int32_t>(y))) return false;
    }
  }
  return true;
}

bool SceneGridReadOnly::Contains(SceneGridTile tile) const noexcept {
  // Outside cells are answered before the walk, which never visits them. The visitor then stops at
  // the first cell sharing a bit, so a walk cut short means the tile was found.
  if (Ext::Contains(tile, SceneGridTile::Closed) && HasCellsOutsideTiles()) return true;
  return !ForEachTileCell([&](int32_t x, int32_t y) { return !Ext::Contains(Tile(x, y), tile); });
}

bool SceneGridReadOnly::IsFilledWith(SceneGridTile tile) const noexcept {
  // One outside cell is enough to fail unless Closed is among the bits asked for. A window with no
  // cells passes, since the walk has nothing to refuse.
  if (!Ext::Contains(tile, SceneGridTile::Closed) && HasCellsOutsideTiles()) return false;
  return ForEachTileCell([&](int32_t x, int32_t y) { return Ext::Contains(Tile(x, y), tile); });
}

bool SceneGridReadOnly::Overlaps(const SceneGridReadOnly& other) const noexcept {
  // The far edges are exclusive: x ranges 0 to 2 and 2 to 4 fail on 2 < 2. Excluded rectangles
  // play no part.
  return X() < other.Right() && other.X() < Right() && Y() < other.Bottom() && other.Y() < Bottom();
}

SceneGridReadOnly SceneGridReadOnly::SubGrid(int32_t x, int32_t y, int32_t width,
                                             int32_t height) const {
  SceneGridReadOnly grid(*this);
  grid._position = {x, y};
  grid._width = width;
  grid._height = height;
  // The copy brings this window's excluded rectangle along, so it is reset here. The new rectangle
  // is not clipped to this window, and its position is absolute, not relative to it.
  grid._excludedPosition = Vec2Int::Zero;
  grid._excludedWidth = 0;
  grid._excludedHeight = 0;
  return grid;
}

SceneGridReadOnly SceneGridReadOnly::SubGrid(double x, double y, int32_t width,
                                             int32_t height) const {
  // The added half makes the cut round a coordinate that is not negative to the nearest cell:
  // 2.9999 becomes 3.4999 and lands on 3, not 2.
  return SubGrid(TruncateToInt32(x + 0.5), TruncateToInt32(y + 0.5), width, height);
}

SceneGridReadOnly SceneGridReadOnly::SubGrid(const SceneObjectType& type, double x, double y,
                                             double angle) const {
  const Rect footprint(type, TruncateToInt32(x + EngineGridOffset),
                       TruncateToInt32(y + EngineGridOffset), angle);
  return SubGrid(footprint.X(), footprint.Y(), footprint.Width(), footprint.Height());
}

SceneGridReadOnly SceneGridReadOnly::SubGrid(const SceneObjectType& type,
                                             const SceneObjectPlace& place) const {
  return SubGrid(type, place.X(), place.Y(), place.Angle);
}

SceneGridReadOnly SceneGridReadOnly::Without(int32_t x, int32_t y, int32_t width,
                                             int32_t height) const {
  SceneGridReadOnly grid(*this);
  // There is room for one excluded rectangle only, so a second call replaces the first instead of
  // adding to it.
  grid._excludedPosition = {x, y};
  grid._excludedWidth = width;
  grid._excludedHeight = height;
  return grid;
}

bool SceneGridReadOnly::IsInClosedSpace(int32_t x, int32_t y) const {
  // Search fills a buffer that every window of the array shares, so cells left by an earlier query
  // have to go first.
  _tiles->RoomBuffer.Clear(_tiles->CellCount());
  return _tiles->Rooms.Search(*this, x, y, _tiles->RoomBuffer);
}

bool SceneGridReadOnly::AreInSameClosedSpace(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  SceneGridCellSet& room = _tiles->RoomBuffer;
  room.Clear(_tiles->CellCount());
  if (!_tiles->Rooms.Search(*this, x1, y1, room)) return false;
  // The bounds test has to precede IndexOf, because a cell outside can share an index with one
  // inside: at height 10, both (1, 10) and (2, 0) give 20.
  return _tiles->InBounds(x2, y2) && room.Contains(_tiles->IndexOf(x2, y2));
}

std::shared_ptr<const StaticData> SceneGridReadOnly::Data() const { return Static->Data(); }

std::shared_ptr<const SceneObjectType> SceneGridReadOnly::TypeOf(const StaticData* data,
                                                                 const SceneObject& sceneObject) {
  if (!data || !data->UserScene) return nullptr;
  return data->UserScene->Object(sceneObject.TypeId);
}

}  // namespace game
