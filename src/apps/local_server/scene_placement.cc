// The placement and removal checks of the scene rules, over the scene's building cells: each
// cell carries bit flags (closed, floor, the four walls, furniture) set by the objects covering
// it, and the scene's border is closed. Y grows upward; the top side of a cell faces y + 1.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"

namespace local_server {

namespace {

constexpr int32_t kPlacementInvalidState = 3;
constexpr int32_t kPlacementInvalidPlace = 152;
constexpr int32_t kPlacementNotFound = 1;
constexpr int32_t kPlacementUnknown = 0;
// The largest scene side the cells are kept for; a larger scene refuses every placement.
constexpr int32_t kPlacementMaxSide = 4096;

enum CellBits : uint32_t {
  kCellFree = 0,
  kCellClosed = 1,
  kCellFloor = 2,
  kCellTopWall = 4,
  kCellRightWall = 8,
  kCellBottomWall = 16,
  kCellLeftWall = 32,
  kCellFurniture = 64,
  kCellAnyWall = kCellTopWall | kCellRightWall | kCellBottomWall | kCellLeftWall,
};

// A real cut toward zero to a cell; INT32_MIN (far outside every scene) for NaN and values out
// of range.
int32_t CellOf(double value) {
  if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

bool NearAngle(double angle, double target) { return std::abs(angle - target) < 0.001; }

// The wall of a wall standing at the angle; none for an angle off the four sides.
uint32_t WallCellOf(double angle) {
  if (NearAngle(angle, 0)) return kCellTopWall;
  if (NearAngle(angle, 90)) return kCellRightWall;
  if (NearAngle(angle, 180)) return kCellBottomWall;
  if (NearAngle(angle, 270)) return kCellLeftWall;
  return kCellFree;
}

uint32_t OppositeWallOf(uint32_t wall) {
  switch (wall) {
    case kCellTopWall:
      return kCellBottomWall;
    case kCellBottomWall:
      return kCellTopWall;
    case kCellRightWall:
      return kCellLeftWall;
    case kCellLeftWall:
      return kCellRightWall;
    default:
      return kCellFree;
  }
}

bool IsFloorRow(const ObjectTypeRow& row) {
  return row.IsFacadePart() && row.Building->Facade->Floor.has_value();
}

bool IsWallRow(const ObjectTypeRow& row) {
  return row.IsFacadePart() && row.Building->Facade->Wall.has_value();
}

// The bits an object of `row` sets: closed for what is neither facade part nor furniture, the
// floor, furniture for furniture and for facade parts that are neither floor nor wall, and a
// wall's side by its angle (any other angle is refused).
uint32_t CellKindOf(const ObjectTypeRow& row, double angle) {
  if (!row.IsFacadePart()) return row.Furniture ? kCellFurniture : kCellClosed;
  if (IsFloorRow(row)) return kCellFloor;
  if (!IsWallRow(row)) return kCellFurniture;
  const uint32_t wall = WallCellOf(angle);
  if (wall == kCellFree) {
    throw RuleFault(kPlacementInvalidState, "Specified SceneObjectPlace angle is invalid.");
  }
  return wall;
}

// A rectangle of cells: x, y its lowest corner.
struct CellWindow {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 1;
  int64_t height = 1;
  int64_t Right() const { return x + width; }
  int64_t Top() const { return y + height; }
  int64_t Size() const { return width * height; }
  bool Contains(int64_t cellX, int64_t cellY) const {
    return cellX >= x && cellX < Right() && cellY >= y && cellY < Top();
  }
};

// The cells an object of `row` covers at `place`: its physics size at the place's cell; a
// rectangle that is not square grows from that cell toward lower x and y at 0 degrees, toward
// lower x turned at 90, toward lower y turned at 270, and toward higher x and y otherwise.
CellWindow FootprintOf(const ObjectTypeRow& row, const Place& place) {
  const int64_t cx = CellOf(place.At.X + 0.5);
  const int64_t cy = CellOf(place.At.Y + 0.5);
  if (!row.Physics) return {cx, cy, 1, 1};
  const int64_t w = std::max(1, row.Physics->Width);
  const int64_t h = std::max(1, row.Physics->Height);
  if (w == h) return {cx, cy, w, w};
  switch (CellOf(place.Angle)) {
    case 0:
      return {cx - (w - 1), cy - (h - 1), w, h};
    case 90:
      return {cx - (h - 1), cy, h, w};
    case 270:
      return {cx, cy - (w - 1), h, w};
    default:
      return {cx, cy, w, h};
  }
}

// The scene's cells with what its objects and border set; cells outside read as closed.
class PlacementCellMap {
 public:
  explicit PlacementCellMap(const Scene& scene) : _width(scene.SizeX), _height(scene.SizeY) {
    if (RefusesPlacement()) return;
    _cells.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), kCellFree);
    for (const auto& [id, object] : scene.Objects) Mark(object);
    const int32_t rows = std::min(scene.ExitOffset, _height);
    for (int32_t i = 0; i < rows; ++i) {
      for (int32_t x = 0; x < _width; ++x) {
        Set(x, i, kCellClosed);
        Set(x, _height - 1 - i, kCellClosed);
      }
    }
    const int32_t columns = std::min(scene.ExitOffset, _width);
    for (int32_t j = 0; j < columns; ++j) {
      for (int32_t y = 0; y < _height; ++y) {
        Set(j, y, kCellClosed);
        Set(_width - 1 - j, y, kCellClosed);
      }
    }
  }

  bool RefusesPlacement() const {
    return _width <= 0 || _height <= 0 || _width > kPlacementMaxSide || _height > kPlacementMaxSide;
  }
  int32_t Width() const { return _width; }
  int32_t Height() const { return _height; }

  uint32_t Get(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return kCellClosed;
    return _cells[Index(x, y)];
  }
  bool Has(int64_t x, int64_t y, uint32_t bits) const { return (Get(x, y) & bits) != 0; }

  // Whether a cell of the window shares a bit with `bits`; cells outside count as closed.
  bool AnyIn(const CellWindow& window, uint32_t bits) const {
    if ((bits & kCellClosed) != 0 && HasCellsOutside(window)) return true;
    bool found = false;
    ForEachInside(window, [&](int64_t x, int64_t y) { found = found || Has(x, y, bits); });
    return found;
  }
  // Whether every cell of the window shares a bit with `bits`; cells outside count as closed.
  bool AllIn(const CellWindow& window, uint32_t bits) const {
    if ((bits & kCellClosed) == 0 && HasCellsOutside(window)) return false;
    bool all = true;
    ForEachInside(window, [&](int64_t x, int64_t y) { all = all && Has(x, y, bits); });
    return all;
  }

 private:
  size_t Index(int64_t x, int64_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
  }
  void Set(int64_t x, int64_t y, uint32_t bits) { _cells[Index(x, y)] = bits; }

  void Mark(const SceneObject& object) {
    if (object.Mob || object.Player) return;
    const ObjectTypeRow* row = Rows().Object(object.TypeId);
    if (!row) return;
    uint32_t kind = kCellClosed;
    try {
      kind = CellKindOf(*row, object.At.Angle);
    } catch (const RuleFault&) {
      return;  // a wall kept at an angle off the four sides stands on no side
    }
    ForEachInside(FootprintOf(*row, object.At),
                  [&](int64_t x, int64_t y) { _cells[Index(x, y)] |= kind; });
  }

  bool HasCellsOutside(const CellWindow& window) const {
    if (window.width <= 0 || window.height <= 0) return false;
    return window.x < 0 || window.y < 0 || window.Right() > _width || window.Top() > _height;
  }

  template <class TVisit>
  void ForEachInside(const CellWindow& window, TVisit&& visit) const {
    const int64_t x0 = std::max<int64_t>(window.x, 0);
    const int64_t y0 = std::max<int64_t>(window.y, 0);
    const int64_t x1 = std::min<int64_t>(window.Right(), _width);
    const int64_t y1 = std::min<int64_t>(window.Top(), _height);
    for (int64_t x = x0; x < x1; ++x) {
      for (int64_t y = y0; y < y1; ++y) visit(x, y);
    }
  }

  int32_t _width;
  int32_t _height;
  std::vector<uint32_t> _cells;
};

// The cell one step across the wall from (x, y).
void StepAcrossWall(uint32_t wall, double& x, double& y) {
  switch (wall) {
    case kCellTopWall:
      y += 1;
      break;
    case kCellRightWall:
      x += 1;
      break;
    case kCellBottomWall:
      y -= 1;
      break;
    case kCellLeftWall:
      x -= 1;
      break;
    default:
      break;
  }
}

bool CanStandOn(const PlaceRequirementsRow& requirements, int32_t floorTypeId) {
  return std::find(requirements.FloorsIds.begin(), requirements.FloorsIds.end(), floorTypeId) !=
         requirements.FloorsIds.end();
}

bool IsFloorObject(const SceneObject& object) {
  const ObjectTypeRow* row = Rows().Object(object.TypeId);
  return row && IsFloorRow(*row);
}

// The floors under the window against the floors the type asks for: every cell needs one, each
// must be allowed; a wall may stand on an allowed floor across its line instead.
std::optional<RuleFault> FloorFault(const Scene& scene, const ObjectTypeRow& row,
                                    const CellWindow& window, double angle) {
  if (!row.PlaceRequirements || row.PlaceRequirements->FloorsIds.empty()) return std::nullopt;
  const PlaceRequirementsRow& requirements = *row.PlaceRequirements;
  const RuleFault notFound(kPlacementInvalidState,
                           "Did not found floor to place " + ObjectTypeName(row.Id) + ".");
  const auto cannotStandOn = [](int32_t floorTypeId) {
    return RuleFault(kPlacementInvalidState, "Specified SceneObject cannot be placed on " +
                                                 ObjectTypeName(floorTypeId) + ".");
  };
  int64_t count = 0;
  const SceneObject* firstFloor = nullptr;
  const SceneObject* refused = nullptr;
  for (const auto& [id, object] : scene.Objects) {
    if (!window.Contains(CellOf(object.At.At.X), CellOf(object.At.At.Y))) continue;
    if (!IsFloorObject(object)) continue;
    ++count;
    if (!firstFloor) firstFloor = &object;
    if (!refused && !CanStandOn(requirements, object.TypeId)) refused = &object;
  }
  if (count != window.Size()) return notFound;
  if (!IsWallRow(row)) {
    if (refused) return cannotStandOn(refused->TypeId);
    return std::nullopt;
  }
  if (!firstFloor) return notFound;
  if (CanStandOn(requirements, firstFloor->TypeId)) return std::nullopt;
  const uint32_t wall = WallCellOf(angle);
  if (wall == kCellFree) return notFound;
  double acrossX = firstFloor->At.At.X;
  double acrossY = firstFloor->At.At.Y;
  StepAcrossWall(wall, acrossX, acrossY);
  for (const auto& [id, object] : scene.Objects) {
    if (std::abs(object.At.At.X - acrossX) >= 0.001 ||
        std::abs(object.At.At.Y - acrossY) >= 0.001 || !IsFloorObject(object)) {
      continue;
    }
    if (!CanStandOn(requirements, object.TypeId)) return cannotStandOn(object.TypeId);
    return std::nullopt;
  }
  return notFound;
}

std::optional<RuleFault> FacadePartFault(const Scene& scene, const PlacementCellMap& cells,
                                         const ObjectTypeRow& row, const CellWindow& window,
                                         double angle) {
  if (IsFloorRow(row)) {
    if (cells.AnyIn(window, kCellFurniture)) {
      return RuleFault(kPlacementInvalidPlace, "Floor cannot be placed on furniture.");
    }
    return std::nullopt;
  }
  if (!cells.AllIn(window, kCellFloor)) {
    return RuleFault(kPlacementInvalidPlace, ObjectTypeName(row.Id) + " must be placed on floor.");
  }
  if (std::optional<RuleFault> fault = FloorFault(scene, row, window, angle)) return fault;
  if (!IsWallRow(row)) return std::nullopt;

  const uint32_t wall = WallCellOf(angle);
  double adjacentX = static_cast<double>(window.x);
  double adjacentY = static_cast<double>(window.y);
  StepAcrossWall(wall, adjacentX, adjacentY);
  const auto ax = static_cast<int64_t>(adjacentX);
  const auto ay = static_cast<int64_t>(adjacentY);
  if (cells.Has(ax, ay, OppositeWallOf(wall))) {
    return RuleFault(kPlacementInvalidPlace,
                     "Cannot place wall, because the adjacent one is already placed.");
  }
  // Furniture covering both sides of the wall's line is cut by it; the first in the scene's
  // order is named.
  for (const auto& [id, object] : scene.Objects) {
    const ObjectTypeRow* other = Rows().Object(object.TypeId);
    if (!other || !other->Furniture) continue;
    const CellWindow covered = FootprintOf(*other, object.At);
    if (covered.Contains(window.x, window.y) && covered.Contains(ax, ay)) {
      return RuleFault(kPlacementInvalidPlace, "Cannot place wall, because it intersects with " +
                                                   ObjectTypeName(object.TypeId) + ".");
    }
  }
  return std::nullopt;
}

// No wall may stand between two cells of a piece of furniture.
std::optional<RuleFault> FurnitureFault(const Scene& scene, const PlacementCellMap& cells,
                                        const ObjectTypeRow& row, const CellWindow& window,
                                        double angle) {
  if (std::optional<RuleFault> fault = FloorFault(scene, row, window, angle)) return fault;
  const int64_t w = window.width;
  const int64_t h = window.height;
  if (w == 1 && h == 1) return std::nullopt;
  const int64_t x0 = window.x;
  const int64_t y0 = window.y;
  const int64_t x1 = x0 + w - 1;  // the far corners, inclusive
  const int64_t y1 = y0 + h - 1;
  const auto has = [&cells](int64_t x, int64_t y, uint32_t walls) {
    return cells.Has(x, y, walls);
  };
  bool blocked = false;
  if (w >= 2) {
    blocked = has(x0, y0, kCellRightWall) || has(x0, y1, kCellRightWall) ||
              has(x1, y0, kCellLeftWall) || has(x1, y1, kCellLeftWall);
  }
  if (!blocked && h >= 2) {
    blocked = has(x0, y0, kCellTopWall) || has(x1, y0, kCellTopWall) ||
              has(x0, y1, kCellBottomWall) || has(x1, y1, kCellBottomWall);
  }
  // The cells between the corners, and inside; cells beyond the scene carry no walls.
  const int64_t fromX = std::max<int64_t>(x0 + 1, 0);
  const int64_t toX = std::min<int64_t>(x1, cells.Width());  // exclusive
  const int64_t fromY = std::max<int64_t>(y0 + 1, 0);
  const int64_t toY = std::min<int64_t>(y1, cells.Height());  // exclusive
  for (int64_t i = fromX; !blocked && i < toX; ++i) {
    blocked = has(i, y0, kCellTopWall | kCellRightWall | kCellLeftWall) ||
              has(i, y1, kCellBottomWall | kCellRightWall | kCellLeftWall);
  }
  for (int64_t j = fromY; !blocked && j < toY; ++j) {
    blocked = has(x0, j, kCellTopWall | kCellRightWall | kCellBottomWall) ||
              has(x1, j, kCellTopWall | kCellBottomWall | kCellLeftWall);
  }
  for (int64_t i = fromX; !blocked && i < toX; ++i) {
    for (int64_t j = fromY; !blocked && j < toY; ++j) blocked = has(i, j, kCellAnyWall);
  }
  if (blocked) {
    return RuleFault(kPlacementInvalidPlace, "Cannot place furniture, because of walls.");
  }
  return std::nullopt;
}

}  // namespace

bool LeadsTo(int32_t from, int32_t to) {
  const ObjectTypeRow* level = Rows().Object(from);
  for (size_t steps = 0; level && level->NextTypeId && steps < Rows().Scene.Objects.size();
       ++steps) {
    if (*level->NextTypeId == to) return true;
    if (*level->NextTypeId == level->Id) return false;
    level = Rows().Object(*level->NextTypeId);
  }
  return false;
}

namespace {

// One more object of the type against the most its level chain may have in the scene.
std::optional<RuleFault> PlacedCountFault(const Scene& scene, const ObjectTypeRow& row) {
  if (!row.PlaceRequirements || !row.PlaceRequirements->MaxCount) return std::nullopt;
  const int32_t maxCount = *row.PlaceRequirements->MaxCount;
  int64_t placed = 0;
  for (const auto& [id, object] : scene.Objects) {
    if (object.TypeId == row.Id || LeadsTo(object.TypeId, row.Id) || LeadsTo(row.Id, object.TypeId))
      ++placed;
  }
  if (placed + 1 > maxCount) {
    return RuleFault(kPlacementInvalidPlace,
                     "Limit of SceneObjectTypeId." + ObjectTypeName(row.Id) + " [ " +
                         std::to_string(maxCount) + " ] on scene is reached.");
  }
  return std::nullopt;
}

}  // namespace

std::optional<RuleFault> PlacementFault(const Scene& scene, const ObjectTypeRow& row,
                                        const Place& place) {
  const RuleFault outOfBounds(kPlacementInvalidState,
                              "Specified object placement is out of Scene bounds.");
  const PlacementCellMap cells(scene);
  const CellWindow window = FootprintOf(row, place);
  constexpr int32_t kNoCell = std::numeric_limits<int32_t>::min();
  if (cells.RefusesPlacement() || window.x < 0 || window.y < 0 ||
      CellOf(place.At.X + 0.5) == kNoCell || CellOf(place.At.Y + 0.5) == kNoCell) {
    return outOfBounds;
  }
  uint32_t kind = kCellClosed;
  try {
    kind = CellKindOf(row, place.Angle);
  } catch (const RuleFault& fault) {
    return fault;
  }
  if (cells.AnyIn(window, kCellClosed | kind)) {
    return RuleFault(kPlacementInvalidPlace, "Specified place is already taken.");
  }
  if (row.IsFacadePart()) return FacadePartFault(scene, cells, row, window, place.Angle);
  if (row.Furniture) {
    if (std::optional<RuleFault> fault = FurnitureFault(scene, cells, row, window, place.Angle)) {
      return fault;
    }
    return PlacedCountFault(scene, row);
  }
  return std::nullopt;
}

std::optional<RuleFault> RemovalFault(const Scene& scene, int32_t id) {
  const SceneObject* object = scene.Find(id);
  if (!object) {
    return RuleFault(kPlacementNotFound, "Building with " + std::to_string(id) + " was not found.");
  }
  const ObjectTypeRow* row = Rows().Object(object->TypeId);
  const std::string name = ObjectTypeName(object->TypeId);
  if (row && IsFloorRow(*row)) {
    // A floor cannot go while anything stands on its cell.
    const PlacementCellMap cells(scene);
    const uint32_t onFloor = cells.Get(CellOf(object->At.At.X), CellOf(object->At.At.Y));
    if ((onFloor & ~static_cast<uint32_t>(kCellFloor)) != kCellFree) {
      return RuleFault(kPlacementInvalidState, "Floor cannot be removed if anything stands on it.");
    }
  }
  if (!row || !row->CanBeRemoved) {
    return RuleFault(kPlacementUnknown, "Object '" + name + "' cannot be removed.");
  }
  const auto storageFault = [&]() -> std::optional<RuleFault> {
    const ItemStorage* storage =
        object->Storage ? scene.Inventory.Find(object->Storage->StorageId) : nullptr;
    if (storage && !storage->Items.empty()) {
      return RuleFault(kPlacementInvalidState,
                       "Cannot remove " + name + ", because it's not empty.");
    }
    return std::nullopt;
  };
  const std::optional<BuildingPart>& building = object->Building;
  if (!building) return std::nullopt;
  if (building->Chest || building->IterativeWorkstation) return storageFault();
  if (building->Bench) {
    if (std::optional<RuleFault> fault = storageFault()) return fault;
    if (building->Bench->OrderId) {
      return RuleFault(kPlacementInvalidState,
                       "Cannot remove " + name + ", because it's working right now.");
    }
    return std::nullopt;
  }
  if (building->Stable) {
    return RuleFault(kPlacementInvalidState, "Stable '" + name + "' cannot be removed.");
  }
  if (building->Recycler) {
    if (std::optional<RuleFault> fault = storageFault()) return fault;
    if (building->Recycler->Progress) {
      return RuleFault(kPlacementUnknown,
                       "Object '" + name + "' cannot be removed: recycling in progress.");
    }
    if (building->Recycler->SoftCurrency >= 1) {
      return RuleFault(kPlacementUnknown, "Object '" + name +
                                              "' cannot be removed: soft currency must be taken "
                                              "first.");
    }
  }
  return std::nullopt;
}

}  // namespace local_server
