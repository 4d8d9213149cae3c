// The build placement search of the own scene: angles at a cell, whether a type fits anywhere,
// and the nearest place, wall edge and floor cell near a wanted one. Every candidate is judged
// by the placement checks; nothing here changes the scene.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/models/collections/hash_set_pool.h"
#include "core/models/collections/list_pool.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

using Ext = SceneGridTileExtensions;

// The angles furniture larger than one cell tries, and moving tries, in this order.
constexpr int32_t kPlacementAngles[] = {180, 90, 0, 270};
// The wall sides a floor cell is given, in this order.
constexpr SceneGridTile kPlacementWallSides[] = {SceneGridTile::Wall0, SceneGridTile::Wall90,
                                                 SceneGridTile::Wall180, SceneGridTile::Wall270};

// The neighbour of a cell on the side of an angle of 0, 90, 180 or 270 degrees.
Vec2Int PlacementSideOffset(int32_t angle) {
  // Grid y grows towards angle 0 and x towards angle 90. The default branch serves 0 and also
  // whatever isn't one of the three listed angles, so callers normalise to 0..359 first: -90 would
  // otherwise be taken for 0.
  switch (angle) {
    case 90:
      return {1, 0};
    case 180:
      return {0, -1};
    case 270:
      return {-1, 0};
    default:
      return {0, 1};
  }
}

// The floor search's neighbours with their weights: the sides 2, the corners 1.
struct PlacementFloorNeighbour {
  int32_t dx;
  int32_t dy;
  int32_t weight;
};
// The weights make cells that share a side with floor outrank those touching it at a corner. A
// cell beside a long straight floor edge scores 2+1+1 = 4, one in an inner corner with two floor
// sides and three floor corners scores 7, and a fully enclosed hole scores 12.
constexpr PlacementFloorNeighbour kPlacementFloorNeighbours[] = {
    {1, 0, 2}, {-1, 0, 2}, {0, 1, 2}, {0, -1, 2}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}};

// Packs a cell into one number for the visited sets, x in the upper 32 bits and y in the lower.
// The cast of y to unsigned keeps a negative value from spilling into the x half: (1, -1) gives
// 0x1FFFFFFFF. Distinct 32-bit cells get distinct keys.
int64_t PlacementCellKey(int64_t x, int64_t y) {
  return static_cast<int64_t>((static_cast<uint64_t>(x) << 32) ^
                              static_cast<uint32_t>(static_cast<int32_t>(y)));
}

// The facade test must come first: the two dereferences rely on a facade part having its
// BuildingInfo and FacadePartInfo filled.
bool PlacementIsWall(const SceneObjectType& type) {
  return type.IsFacadePart() && type.BuildingInfo->FacadePartInfo->IsWall();
}

bool PlacementIsFloor(const SceneObjectType& type) {
  return type.IsFacadePart() && type.BuildingInfo->FacadePartInfo->IsFloor();
}

// Straight-line distance, so a search limit is a circle. With a limit of 5 the offset (3, 4) is
// still inside, while (4, 4) at about 5.66 is out.
double PlacementDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return std::hypot(static_cast<double>(x1 - x2), static_cast<double>(y1 - y2));
}

[[noreturn]] void ThrowWholeGridProcessed() {
  throw core::LogicException(std::string("Something wrong, whole grid processed"));
}

}  // namespace

// Takes 64-bit coordinates so that callers can add a neighbour offset without overflow. The bounds
// test precedes both casts, and a cell outside the grid simply counts as no floor.
bool SpSceneWrapper::IsFloorCell(int64_t x, int64_t y) const {
  const SceneGridReadOnly& grid = Grid();
  if (x < 0 || y < 0 || x >= grid.Width() || y >= grid.Height()) return false;
  return Ext::HasFloor(grid.Tile(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

// Returns the angle at which the type fits, or nothing. Angle 0 is a valid answer, so test whether
// a value is present, not whether it is nonzero. For walls the default angle is ignored, because
// the free side of the cell decides.
std::optional<int32_t> SpSceneWrapper::CanPlaceWithAllAngles(const SceneObjectType& type, double x,
                                                             double y, double defaultAngle) const {
  if (PlacementIsWall(type)) {
    const auto side = GetWallTileAngle(type, x, y);
    if (!side) return std::nullopt;
    return Ext::ToWallAngle(*side);
  }
  // Larger furniture gets the four right angles first. If none fits it still falls through to the
  // default angle, which need not be one of the four.
  if (type.IsFurniture() && type.PhysicsInfo &&
      (type.PhysicsInfo->Width > 1 || type.PhysicsInfo->Height >= 2)) {
    for (int32_t angle : kPlacementAngles) {
      if (CanPlace(type, x, y, angle)) return angle;
    }
  }
  const int32_t angle = TruncateToInt32(defaultAngle);
  if (CanPlace(type, x, y, angle)) return angle;
  return std::nullopt;
}

std::optional<SceneGridTile> SpSceneWrapper::GetWallTileAngle(const SceneObjectType& type, double x,
                                                              double y) const {
  const int32_t cellX = TruncateToInt32(x);
  const int32_t cellY = TruncateToInt32(y);
  // A wall hangs on a floor cell, so other cells are rejected. This also keeps the Tile lookup
  // below inside the grid.
  if (!IsFloorCell(cellX, cellY)) return std::nullopt;
  const SceneGridTile tile = Grid().Tile(cellX, cellY);
  for (SceneGridTile side : kPlacementWallSides) {
    // Sides that already carry a wall are skipped without a placement check. On a tile with just
    // Wall0 taken, the first side tried is Wall90.
    if (Ext::Contains(tile, side)) continue;
    if (CanPlace(type, x, y, Ext::ToWallAngle(side))) return side;
  }
  return std::nullopt;
}

std::optional<int32_t> SpSceneWrapper::GetPlaceAngle(const SceneObjectType& type, double x,
                                                     double y) const {
  if (PlacementIsWall(type)) {
    const auto side = GetWallTileAngle(type, x, y);
    if (!side) return std::nullopt;
    return Ext::ToWallAngle(*side);
  }
  return CanPlaceWithAllAngles(type, x, y, 0);
}

// Uses ValidateMovement instead of the build check, passing the given place along with the new
// position. An empty validation result means the move is allowed, hence the negation.
std::optional<int32_t> SpSceneWrapper::GetMoveAngle(const SceneObjectType& type,
                                                    const SceneObjectPlace& place, double x,
                                                    double y) const {
  for (int32_t angle : kPlacementAngles) {
    if (!ValidateMovement(type, place, x, y, angle)) return angle;
  }
  return std::nullopt;
}

// Tells whether one more object of the type fits anywhere. The count limit comes first because it
// can spare the whole search. Walls, and furniture bound to certain floors, are tried just at the
// cells of suitable floor buildings; other types need a scan of the grid.
bool SpSceneWrapper::CanPlace(const SceneObjectType& type) const {
  if (ValidatePlacedCount(type, 1)) return false;
  const auto data = StaticDataNow();
  auto rowOf = [&data](const SceneObject& sceneObject) {
    return data && data->UserScene ? data->UserScene->Object(sceneObject.TypeId) : nullptr;
  };
  if (PlacementIsWall(type)) {
    for (const auto& building : BuildingsExceptFurniture()) {
      const auto row = rowOf(*building);
      if (!row || !PlacementIsFloor(*row)) continue;
      // A floor without a place is taken to stand at (0, 0).
      const double x = building->Place ? building->Place->X() : 0;
      const double y = building->Place ? building->Place->Y() : 0;
      if (GetWallTileAngle(type, x, y)) return true;
    }
    return false;
  }
  if (type.IsFurniture() && type.PlaceRequirementsInfo &&
      !type.PlaceRequirementsInfo->FloorsIds.empty()) {
    for (const auto& building : BuildingsExceptFurniture()) {
      const auto row = rowOf(*building);
      // The building must be a floor and also one of the floors that this furniture accepts. The
      // list was checked to be non-empty above, so furniture without such a restriction goes to
      // the full scan instead.
      if (!row || !PlacementIsFloor(*row) ||
          !type.PlaceRequirementsInfo->CanBePlacedOn(building->TypeId)) {
        continue;
      }
      const double x = building->Place ? building->Place->X() : 0;
      const double y = building->Place ? building->Place->Y() : 0;
      if (CanPlaceWithAllAngles(type, x, y, 0)) return true;
    }
    return false;
  }
  const Vec2Int size = Size();
  for (int32_t x = 0; x < size.X(); ++x) {
    for (int32_t y = 0; y < size.Y(); ++y) {
      if (CanPlaceWithAllAngles(type, x, y, 0)) return true;
    }
  }
  return false;
}

// Without a wanted place, takes the first fit in a column by column scan from (0, 0) with default
// angle 0. With one, searches outwards from it and uses its angle as the default. Null means
// nothing fits.
std::shared_ptr<SceneObjectPlace> SpSceneWrapper::GetNearestPlaceForBuild(
    const SceneObjectType& type, const SceneObjectPlace* place) const {
  if (!place) {
    const Vec2Int size = Size();
    for (int32_t x = 0; x < size.X(); ++x) {
      for (int32_t y = 0; y < size.Y(); ++y) {
        if (const auto angle = CanPlaceWithAllAngles(type, x, y, 0)) {
          return SceneObjectPlace::Create(x, y, *angle);
        }
      }
    }
    return nullptr;
  }
  // Filled by the check as a side result. GetNearPos stops at the first cell that passes, so
  // afterwards this holds the angle belonging to the returned cell and not that of some later
  // candidate.
  std::optional<int32_t> foundAngle;
  const auto cell = GetNearPos(TruncateToInt32(place->X()), TruncateToInt32(place->Y()), Size().X(),
                               Size().Y(), [&](int32_t x, int32_t y) {
                                 foundAngle = CanPlaceWithAllAngles(type, x, y, place->Angle);
                                 return foundAngle.has_value();
                               });
  if (!cell) return nullptr;
  auto nearest = SceneObjectPlace::Create(cell->X(), cell->Y(), *foundAngle);
  if (PlacementIsWall(type)) {
    // The wall search gives null when the found side faces another floor cell or no edge is free
    // within 5 cells. The place already found then remains the answer.
    if (auto wall = GetNextPlaceForWall(type, nearest.get(), 5)) return wall;
  }
  return nearest;
}

// Tests square rings of growing size around (x, y) and returns the first cell that passes, so
// nearness is counted in rings and not in straight-line distance. The first ring is the eight
// cells around the start. Null means the rings have left the grid without a hit.
std::optional<Vec2Int> SpSceneWrapper::GetNearPos(int32_t x, int32_t y, int32_t sizeX,
                                                  int32_t sizeY, const CellCheck& check) {
  auto rowInside = [sizeY](int64_t row) { return row >= 0 && row < sizeY; };
  auto columnInside = [sizeX](int64_t column) { return column >= 0 && column < sizeX; };
  // Coordinates that leave 32 bits lie outside every grid.
  auto clamp = [](int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  };
  for (int64_t k = 0;; ++k) {
    // The four lines of a ring share no cell: the lower row has both its corners, the columns
    // start one row higher and take the upper corners, and the upper row leaves them out. For k =
    // 1 that is 5 + 4 + 4 + 3 = 16 cells, the full ring at distance 2.
    const int64_t low = k + 1;
    const int64_t rowBelow = int64_t{y} - low;
    const int64_t rowAbove = int64_t{y} + low;
    const int64_t columnLeft = int64_t{x} - low;
    const int64_t columnRight = int64_t{x} + low;
    bool anyInside = false;
    if (rowInside(rowBelow)) {
      anyInside = true;
      if (auto found = GetPosFromLine(clamp(columnLeft), clamp(rowBelow), clamp(columnRight),
                                      clamp(rowBelow), sizeX, sizeY, check)) {
        return found;
      }
    }
    if (columnInside(columnLeft)) {
      anyInside = true;
      if (auto found = GetPosFromLine(clamp(columnLeft), clamp(int64_t{y} - k), clamp(columnLeft),
                                      clamp(rowAbove), sizeX, sizeY, check)) {
        return found;
      }
    }
    if (columnInside(columnRight)) {
      anyInside = true;
      if (auto found = GetPosFromLine(clamp(columnRight), clamp(int64_t{y} - k), clamp(columnRight),
                                      clamp(rowAbove), sizeX, sizeY, check)) {
        return found;
      }
    }
    if (rowInside(rowAbove)) {
      anyInside = true;
      if (auto found = GetPosFromLine(clamp(int64_t{x} - k), clamp(rowAbove), clamp(int64_t{x} + k),
                                      clamp(rowAbove), sizeX, sizeY, check)) {
        return found;
      }
    }
    // For a start inside the grid, once all four sides of a ring lie outside, larger rings do too.
    // This is the sole exit without a hit from the otherwise endless loop.
    if (!anyInside) return std::nullopt;
  }
}

std::optional<Vec2Int> SpSceneWrapper::GetPosFromLine(int32_t x1, int32_t y1, int32_t x2,
                                                      int32_t y2, int32_t sizeX, int32_t sizeY,
                                                      const CellCheck& check) {
  if (sizeX <= 0 || sizeY <= 0) return std::nullopt;
  // Only the cells inside the grid are visited, in the line's order.
  const int32_t fromX = std::max(std::min(x1, x2), 0);
  const int32_t toX = std::min(std::max(x1, x2), sizeX - 1);
  const int32_t fromY = std::max(std::min(y1, y2), 0);
  const int32_t toY = std::min(std::max(y1, y2), sizeY - 1);
  for (int32_t x = fromX; x <= toX; ++x) {
    for (int32_t y = fromY; y <= toY; ++y) {
      if (check(x, y)) return Vec2Int(x, y);
    }
  }
  return std::nullopt;
}

// Looks for a free outer wall edge by walking breadth-first over connected floor cells. An edge is
// outer when the neighbour on its side is no floor. Null means no start place, a start edge that
// faces floor, or no free edge within the distance.
std::shared_ptr<SceneObjectPlace> SpSceneWrapper::GetNextPlaceForWall(
    const SceneObjectType& type, const SceneObjectPlace* place, int32_t maxSearchDistant) const {
  if (!place) return nullptr;
  const int32_t startX = TruncateToInt32(place->X());
  const int32_t startY = TruncateToInt32(place->Y());
  // Brings negative and oversized angles into 0..359, so -90 becomes 270 and 450 becomes 90. The
  // remainder alone would keep the sign.
  const int32_t startAngle = ((TruncateToInt32(place->Angle) % 360) + 360) % 360;
  const Vec2Int startSide = PlacementSideOffset(startAngle);
  if (IsFloorCell(int64_t{startX} + startSide.X(), int64_t{startY} + startSide.Y())) {
    return nullptr;
  }
  auto queueLoan = core::ListPool<Vec2Int>::Get();
  auto visitedLoan = core::HashSetPool<int64_t>::Get();
  std::vector<Vec2Int>& queue = queueLoan.List();
  std::unordered_set<int64_t>& visited = visitedLoan.Instance();
  queue.emplace_back(startX, startY);
  // The start cell is not marked as visited, so a neighbour can queue it a second time. The extra
  // one leaves room for that repeat before the guard throws.
  const int64_t limit = Grid().Size() + 1;
  int64_t processed = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    // Copied, not referenced: the loop body appends to the queue, which can move its elements.
    const Vec2Int cell = queue[head];
    for (int32_t turn = 0; turn < 4; ++turn) {
      // Turning begins at the start angle, so an edge facing the same way as the wanted wall is
      // preferred on each cell. From 270 the order is 270, 0, 90, 180.
      const int32_t angle = (startAngle + 90 * turn) % 360;
      const Vec2Int side = PlacementSideOffset(angle);
      const int64_t nx = int64_t{cell.X()} + side.X();
      const int64_t ny = int64_t{cell.Y()} + side.Y();
      if (!IsFloorCell(nx, ny)) {
        if (CanPlace(type, cell.X(), cell.Y(), angle)) {
          return SceneObjectPlace::Create(cell.X(), cell.Y(), angle);
        }
      } else if (!visited.contains(PlacementCellKey(nx, ny)) &&
                 PlacementDistance(nx, ny, startX, startY) <= maxSearchDistant) {
        queue.emplace_back(static_cast<int32_t>(nx), static_cast<int32_t>(ny));
        visited.insert(PlacementCellKey(nx, ny));
      }
    }
    if (++processed > limit) ThrowWholeGridProcessed();
  }
  return nullptr;
}

// Works in two passes: first a breadth-first walk over connected floor gathers the non-floor cells
// around it, then the one with the highest neighbour score that passes the placement check wins.
// The wanted angle is kept as it is.
std::shared_ptr<SceneObjectPlace> SpSceneWrapper::GetNextPlaceForFloor(
    const SceneObjectType& type, const SceneObjectPlace* place, int32_t maxSearchDistant) const {
  if (!place) return nullptr;
  const int32_t startX = TruncateToInt32(place->X());
  const int32_t startY = TruncateToInt32(place->Y());
  auto queueLoan = core::ListPool<Vec2Int>::Get();
  auto edgesLoan = core::ListPool<Vec2Int>::Get();
  auto visitedLoan = core::HashSetPool<int64_t>::Get();
  std::vector<Vec2Int>& queue = queueLoan.List();
  std::vector<Vec2Int>& edges = edgesLoan.List();
  std::unordered_set<int64_t>& visited = visitedLoan.Instance();
  queue.emplace_back(startX, startY);
  const int64_t limit = Grid().Size() + 1;
  int64_t processed = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    const Vec2Int cell = queue[head];
    for (const PlacementFloorNeighbour& neighbour : kPlacementFloorNeighbours) {
      const int64_t nx = int64_t{cell.X()} + neighbour.dx;
      const int64_t ny = int64_t{cell.Y()} + neighbour.dy;
      // Cells beyond 32 bits are dropped before the key is built and the casts are made, as both
      // would fold them onto other cells.
      if (nx < INT32_MIN || nx > INT32_MAX || ny < INT32_MIN || ny > INT32_MAX) continue;
      if (PlacementDistance(nx, ny, startX, startY) > maxSearchDistant) continue;
      // Floor and non-floor cells are both marked, so an edge cell touched by several floor cells
      // enters the list once.
      if (!visited.insert(PlacementCellKey(nx, ny)).second) continue;
      if (IsFloorCell(nx, ny)) {
        queue.emplace_back(static_cast<int32_t>(nx), static_cast<int32_t>(ny));
      } else {
        edges.emplace_back(static_cast<int32_t>(nx), static_cast<int32_t>(ny));
      }
    }
    if (++processed > limit) ThrowWholeGridProcessed();
  }
  int32_t bestScore = 0;
  std::optional<Vec2Int> best;
  for (const Vec2Int& edge : edges) {
    int32_t score = 0;
    for (const PlacementFloorNeighbour& neighbour : kPlacementFloorNeighbours) {
      if (IsFloorCell(int64_t{edge.X()} + neighbour.dx, int64_t{edge.Y()} + neighbour.dy)) {
        score += neighbour.weight;
      }
    }
    // The score is compared first, so the placement check runs just for cells that would improve
    // the result. The strict comparison leaves ties to the cell found earlier, and a cell with no
    // floor around it scores 0 and can't win.
    if (score > bestScore && CanPlace(type, edge.X(), edge.Y(), place->Angle)) {
      bestScore = score;
      best = edge;
    }
  }
  if (!best) return nullptr;
  return SceneObjectPlace::Create(best->X(), best->Y(), place->Angle);
}

}  // namespace game
