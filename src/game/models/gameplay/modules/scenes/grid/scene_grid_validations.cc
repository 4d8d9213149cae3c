// The placement, movement and removal checks of SceneGridReadOnly.

#include <algorithm>
#include <limits>
#include <string>

#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/vec2_double_ref.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_read_only.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

using Ext = SceneGridTileExtensions;
using Failure = std::optional<core::LogicException>;

constexpr auto kGridInvalidState = static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState);
constexpr auto kInvalidPlace = static_cast<int32_t>(ErrorCodes::Scene_InvalidObjectPlace);

core::LogicException OutOfBounds() {
  return core::LogicException(kGridInvalidState,
                              "Specified object placement is out of Scene bounds.");
}

// IsFacadePart is tested first because only then are BuildingInfo and FacadePartInfo followed.
// IsWall relies on the same order.
bool IsFloor(const SceneObjectType& type) noexcept {
  return type.IsFacadePart() && type.BuildingInfo->FacadePartInfo->IsFloor();
}
bool IsWall(const SceneObjectType& type) noexcept {
  return type.IsFacadePart() && type.BuildingInfo->FacadePartInfo->IsWall();
}

// The cell one step from `cell` across the wall: toward y + 1 for the top wall, x + 1 for the
// right, y - 1 for the bottom and x - 1 for the left.
template <class TCell>
TCell AcrossWall(TCell cell, SceneGridTile wall) noexcept {
  // Works for whole cells and for real positions alike, as both have x and y. A value that is not
  // exactly one wall returns the cell unchanged, so callers pass a single side.
  switch (wall) {
    case SceneGridTile::TopWall:
      return {cell.x, cell.y + 1};
    case SceneGridTile::RightWall:
      return {cell.x + 1, cell.y};
    case SceneGridTile::BottomWall:
      return {cell.x, cell.y - 1};
    case SceneGridTile::LeftWall:
      return {cell.x - 1, cell.y};
    default:
      return cell;
  }
}

// Coordinates are 64 bits wide so that a step across a wall cannot overflow at the int32 limits.
struct Cell {
  int64_t x;
  int64_t y;
};
// Real coordinates, so that a floor's position keeps its fraction when it is moved one step and
// compared with other positions.
struct Point {
  double x;
  double y;
};

// A window of negative position or size, or a place whose coordinates have no cell (NaN, or
// beyond int32: the footprint's edges would wrap around from there).
bool OutsideScene(const SceneGridReadOnly& grid, double x, double y) noexcept {
  // TruncateToInt32 gives this value for NaN and for anything out of range, so one comparison
  // catches both.
  constexpr int32_t kNoCell = std::numeric_limits<int32_t>::min();
  return grid.X() < 0 || grid.Y() < 0 || grid.Width() < 0 || grid.Height() < 0 ||
         TruncateToInt32(x + EngineGridOffset) == kNoCell ||
         TruncateToInt32(y + EngineGridOffset) == kNoCell;
}

bool Blocked(const SceneGridReadOnly& grid, SceneGridTile kind) noexcept {
  // Cells beyond the array count as Closed, so a footprint that hangs over the far edge is blocked
  // here, not by OutsideScene. Other kinds do not block: furniture may share a cell with a floor,
  // and two walls may stand on different sides of one cell.
  return grid.Contains(SceneGridTile::Closed) || grid.Contains(kind);
}

}  // namespace

std::optional<core::LogicException> SceneGridReadOnly::ValidateRemove(
    const SceneObjectType& type, const SceneObjectPlace& place) const {
  if (!IsFloor(type)) return std::nullopt;
  // Removing the Floor bit leaves whatever else is on the cell. Floor with Furniture (2 + 64)
  // leaves 64 and is refused, while a bare floor leaves Free and passes.
  if (Ext::Without(Tile(place), SceneGridTile::Floor) != SceneGridTile::Free) {
    return core::LogicException(kGridInvalidState,
                                "Floor cannot be removed if anything stands on it.");
  }
  return std::nullopt;
}

std::optional<core::LogicException> SceneGridReadOnly::ValidatePlacement(
    const SceneGridObjects& objects, const SceneObjectType& type, double x, double y,
    double angle) const {
  const SceneGridReadOnly grid = SubGrid(type, x, y, angle);
  // This comes before the tile reads so that a place without a cell is reported as out of bounds
  // and not as taken.
  if (_tiles->RefusesPlacement() || OutsideScene(grid, x, y)) return OutOfBounds();
  // A wall at an angle such as 45 leaves through the exception TileFor throws, not through a
  // returned failure.
  if (Blocked(grid, Ext::TileFor(type, angle))) {
    return core::LogicException(kInvalidPlace, "Specified place is already taken.");
  }
  if (type.IsFacadePart()) return ValidateFacadePart(objects, type, grid, angle);
  if (type.IsFurniture()) {
    // Walls and floors are checked before the count, so a piece that fails both reports the place
    // and not the limit. Facade parts have returned by now and are not counted.
    if (auto failure = ValidateFurniture(objects, type, grid, angle)) return failure;
    return ValidatePlacedCount(objects, type, 1);
  }
  return std::nullopt;
}

std::optional<core::LogicException> SceneGridReadOnly::ValidateMovement(
    const SceneGridObjects& objects, const SceneObjectType& type, const SceneObjectPlace& place,
    double x, double y, double angle) const {
  if (_tiles->RefusesPlacement()) return OutOfBounds();
  // A type without PhysicsInfo counts as square.
  const bool square = type.PhysicsInfo ? type.PhysicsInfo->Width == type.PhysicsInfo->Height : true;
  if (IsEqualTo(place.X(), x) && IsEqualTo(place.Y(), y) && !IsEqualTo(angle, place.Angle) &&
      square) {
    return std::nullopt;  // a square piece turning in place covers the same cells
  }
  SceneGridReadOnly grid = SubGrid(type, x, y, angle);
  if (OutsideScene(grid, x, y)) return OutOfBounds();
  const SceneGridReadOnly old = SubGrid(type, place);
  // Take a 2 by 1 piece moved from x 3 to x 4 in the same row. It covered cells 3 and 4 and will
  // cover 4 and 5, so the overlap runs from 4 to 5 exclusive, cell 4 is left out, and only cell 5
  // can block the move.
  if (old.Overlaps(grid)) {
    // The object's own cells do not block it.
    const int32_t left = std::max(grid.Left(), old.Left());
    const int32_t top = std::max(grid.Top(), old.Top());
    const int64_t right = std::min(grid.Right(), old.Right());
    const int64_t bottom = std::min(grid.Bottom(), old.Bottom());
    // The differences fit 32 bits because the overlap is no wider or higher than either window.
    grid = grid.Without(left, top, static_cast<int32_t>(right - left),
                        static_cast<int32_t>(bottom - top));
  }
  if (Blocked(grid, Ext::TileFor(type, angle))) {
    return core::LogicException(kInvalidPlace, "Specified SceneObjectPlace is already taken.");
  }
  if (type.IsFacadePart()) return ValidateFacadePart(objects, type, grid, place.Angle);
  if (type.IsFurniture()) return ValidateFurniture(objects, type, grid, place.Angle);
  return std::nullopt;
}

std::optional<core::LogicException> SceneGridReadOnly::ValidateFacadePart(
    const SceneGridObjects& objects, const SceneObjectType& type, const SceneGridReadOnly& grid,
    double angle) const {
  if (IsFloor(type)) {
    if (grid.Contains(SceneGridTile::Furniture)) {
      return core::LogicException(kInvalidPlace, "Floor cannot be placed on furniture.");
    }
    return std::nullopt;
  }
  // Every cell that is not excluded needs the Floor bit. This reads the tiles alone; which floors
  // are allowed is decided by ValidateFloor from the objects.
  if (!grid.IsFilledWith(SceneGridTile::Floor)) {
    return core::LogicException(kInvalidPlace, ToString(type.Id) + " must be placed on floor.");
  }
  if (auto failure = ValidateFloor(objects, type, grid, angle)) return failure;
  if (!IsWall(type)) return std::nullopt;

  const SceneGridTile wall = Ext::TileFor(type, angle);
  // Only the window's first cell is used, so a wall is treated as standing on one cell.
  const Cell adjacent = AcrossWall(Cell{grid.X(), grid.Y()}, wall);
  // The same line can be recorded from the other side: a top wall on (3, 4) meets a bottom wall on
  // (3, 5). A neighbour outside the array reads Closed, which has no wall bit, so a wall on the
  // scene's edge passes.
  if (Ext::Contains(_tiles->Get(adjacent.x, adjacent.y), Ext::OppositeWall(wall))) {
    return core::LogicException(kInvalidPlace,
                                "Cannot place wall, because the adjacent one is already placed.");
  }
  // Furniture straddling the wall's line blocks it; the first in the scene's order is named.
  const auto data = Data();
  // The tiles cannot answer this, since a Furniture bit does not tell which object set it. Two
  // separate pieces on either side of the line are fine; one piece covering both cells is not.
  for (const auto& [id, sceneObject] : objects) {
    if (!sceneObject || !sceneObject->Place) continue;
    const auto objectType = TypeOf(data.get(), *sceneObject);
    if (!objectType || !objectType->IsFurniture()) continue;
    const SceneGridReadOnly covered = SubGrid(*objectType, *sceneObject->Place);
    // Both cells have to lie in the same footprint. This is the static Contains, which takes a
    // plain rectangle and ignores this window.
    if (Contains(grid.X(), grid.Y(), covered.Position(), covered.Width(), covered.Height()) &&
        adjacent.x >= covered.Left() && adjacent.x < covered.Right() &&
        adjacent.y >= covered.Top() && adjacent.y < covered.Bottom()) {
      return core::LogicException(kInvalidPlace, "Cannot place wall, because it intersects with " +
                                                     ToString(sceneObject->TypeId) + ".");
    }
  }
  return std::nullopt;
}

std::optional<core::LogicException> SceneGridReadOnly::ValidateFurniture(
    const SceneGridObjects& objects, const SceneObjectType& type, const SceneGridReadOnly& grid,
    double angle) const {
  if (auto failure = ValidateFloor(objects, type, grid, angle)) return failure;
  const int64_t w = grid.Width();
  const int64_t h = grid.Height();
  // A single cell has no inner line that a wall could cross.
  if (w == 1 && h == 1) return std::nullopt;
  const int64_t x0 = grid.X(), y0 = grid.Y();
  const int64_t x1 = x0 + w - 1, y1 = y0 + h - 1;  // the far corners, inclusive
  using T = SceneGridTile;
  // Reads go to the array by absolute cell, so cells excluded from the window are examined for
  // walls as well.
  auto has = [this](int64_t x, int64_t y, SceneGridTile walls) {
    return Ext::Contains(_tiles->Get(x, y), walls);
  };
  bool blocked = false;
  if (w >= 2) {
    // Corners are tested only on sides that face the piece. At (3, 4) with size 2 by 1, these are
    // the right wall of (3, 4) and the left wall of (4, 4), two records of one line. A single row
    // repeats the same two tests harmlessly.
    blocked = has(x0, y0, T::RightWall) || has(x0, y1, T::RightWall) || has(x1, y0, T::LeftWall) ||
              has(x1, y1, T::LeftWall);
  }
  if (!blocked && h >= 2) {
    // The same test across rows. It is skipped for a height of 1, so walls above or below a 2 by 1
    // piece do not block it.
    blocked = has(x0, y0, T::TopWall) || has(x1, y0, T::TopWall) || has(x0, y1, T::BottomWall) ||
              has(x1, y1, T::BottomWall);
  }
  // The cells between the corners, and inside; cells beyond the tile array carry no walls, so
  // the walks stop at its edges.
  const int64_t fromX = std::max<int64_t>(x0 + 1, 0);
  // The corners are left out at both ends: a piece 4 wide at x 3 has corners 3 and 6, and the walk
  // takes 4 and 5.
  const int64_t toX = std::min<int64_t>(x1, _tiles->Width());  // exclusive
  const int64_t fromY = std::max<int64_t>(y0 + 1, 0);
  const int64_t toY = std::min<int64_t>(y1, _tiles->Height());  // exclusive
  for (int64_t i = fromX; !blocked && i < toX; ++i) {
    blocked = has(i, y0, T::TopWall | T::RightWall | T::LeftWall) ||
              has(i, y1, T::BottomWall | T::RightWall | T::LeftWall);
  }
  for (int64_t j = fromY; !blocked && j < toY; ++j) {
    blocked = has(x0, j, T::TopWall | T::RightWall | T::BottomWall) ||
              has(x1, j, T::TopWall | T::BottomWall | T::LeftWall);
  }
  const T anyWall = T::TopWall | T::RightWall | T::BottomWall | T::LeftWall;
  // A cell off the border has the piece on all four sides, so any wall on it is a hit. A piece
  // less than 3 cells wide or high has no such cell, and the loops do not run.
  for (int64_t i = fromX; !blocked && i < toX; ++i) {
    for (int64_t j = fromY; !blocked && j < toY; ++j) blocked = has(i, j, anyWall);
  }
  if (blocked)
    return core::LogicException(kInvalidPlace, "Cannot place furniture, because of walls.");
  return std::nullopt;
}

std::optional<core::LogicException> SceneGridReadOnly::ValidateFloor(
    const SceneGridObjects& objects, const SceneObjectType& type, const SceneGridReadOnly& grid,
    double angle) const {
  const PlaceRequirementsTypeInfo* requirements = type.PlaceRequirementsInfo.get();
  // A type that lists no floors accepts any, and the scan of the objects is spared.
  if (!requirements || requirements->FloorsIds.empty()) return std::nullopt;
  auto notFound = [&] {
    return core::LogicException(kGridInvalidState,
                                "Did not found floor to place " + ToString(type.Id) + ".");
  };
  auto cannotStandOn = [](SceneObjectTypeId floorId) {
    return core::LogicException(
        kGridInvalidState, "Specified SceneObject cannot be placed on " + ToString(floorId) + ".");
  };

  const auto data = Data();
  auto isFloor = [&](const SceneObject& sceneObject) {
    const auto objectType = TypeOf(data.get(), sceneObject);
    return objectType && IsFloor(*objectType);
  };
  // The floors standing in the window, in the scene's order.
  int64_t count = 0;
  // Both keep the first match in the scene's order, so the floor named in a failure does not
  // depend on how many others are refused.
  const SceneObject* firstFloor = nullptr;
  const SceneObject* refused = nullptr;
  for (const auto& [id, sceneObject] : objects) {
    if (!sceneObject || !sceneObject->Place || !sceneObject->Place->Position) continue;
    // The position is tested first, so the type's row is looked up only for objects inside the
    // window.
    if (!grid.Contains(*sceneObject->Place->Position) || !isFloor(*sceneObject)) continue;
    ++count;
    if (!firstFloor) firstFloor = sceneObject.get();
    if (!refused && !requirements->CanBePlacedOn(sceneObject->TypeId)) {
      refused = sceneObject.get();
    }
  }
  // Each cell is expected to hold one floor object: a 2 by 2 piece needs 4. During a move that
  // leaves out an overlap of 2 cells, Size is 2, and the floors under the overlap are not counted
  // either.
  if (count != grid.Size()) return notFound();
  // Pieces other than walls need every floor under them to be allowed, so one refused floor
  // decides.
  if (!IsWall(type)) {
    if (refused) return cannotStandOn(refused->TypeId);
    return std::nullopt;
  }
  // Past the count check this happens only when the window's size is 0.
  if (!firstFloor) return notFound();
  if (requirements->CanBePlacedOn(firstFloor->TypeId)) return std::nullopt;

  // The floor on the other side of the wall may carry it instead.
  const SceneGridTile wall = WallTileOf(angle);
  // WallTileOf is used here instead of TileFor, so an angle that matches no side becomes a
  // returned failure and not an exception.
  if (wall == SceneGridTile::Free) return notFound();
  const Vec2DoubleRef& position = *firstFloor->Place->Position;
  // For a wall at 90 degrees on a floor at (3, 4), the floor looked for stands at (4, 4).
  const Point across = AcrossWall(Point{position.X, position.Y}, wall);
  for (const auto& [id, sceneObject] : objects) {
    if (!sceneObject || !sceneObject->Place || !sceneObject->Place->Position) continue;
    // Positions are compared as they are, without cutting them to cells. The first floor found
    // there settles the answer, and later objects are not looked at.
    if (!sceneObject->Place->Position->Equals(across.x, across.y) || !isFloor(*sceneObject)) {
      continue;
    }
    if (!requirements->CanBePlacedOn(sceneObject->TypeId)) {
      return cannotStandOn(sceneObject->TypeId);
    }
    return std::nullopt;
  }
  // The wall's own floor is not allowed and there is none across the line.
  return notFound();
}

std::optional<core::LogicException> SceneGridReadOnly::ValidatePlacedCount(
    const SceneGridObjects& objects, const SceneObjectType& type, int32_t count) const {
  if (!type.PlaceRequirementsInfo || !type.PlaceRequirementsInfo->MaxCount) return std::nullopt;
  const int32_t maxCount = *type.PlaceRequirementsInfo->MaxCount;
  // The service itself is kept because the level tests below take it. Following it there needs no
  // null test: without a service there is no data, TypeOf gives null, and the condition stops
  // first.
  const auto service = Static.Get();
  const auto data = service ? service->Data() : nullptr;
  int64_t placed = 0;
  for (const auto& [id, sceneObject] : objects) {
    if (!sceneObject) continue;
    // Objects of the very same type are counted by id alone, so they count even when static data
    // is missing.
    if (sceneObject->TypeId == type.Id) {
      ++placed;
      continue;
    }
    const auto objectType = TypeOf(data.get(), *sceneObject);
    // Earlier and later levels share one limit, so upgrading a piece does not free a slot for
    // another.
    if (objectType && (objectType->HasPreviousLevel(*service, type.Id) ||
                       objectType->HasNextLevel(*service, type.Id))) {
      ++placed;
    }
  }
  // With a MaxCount of 2, one piece of the type and one of its next level make placed 2; one more
  // gives 3 > 2 and is refused. Reaching the limit exactly is allowed, and the sum is made in 64
  // bits so that it cannot overflow.
  if (int64_t{count} + placed > maxCount) {
    return core::LogicException(kInvalidPlace, "Limit of SceneObjectTypeId." + ToString(type.Id) +
                                                   " [ " + std::to_string(maxCount) +
                                                   " ] on scene is reached.");
  }
  return std::nullopt;
}

}  // namespace game
