/*
 * Translates between angles, object types and tile flags. TileFor picks the flag an object sets
 * and, for walls, relies on WallTileOf, whose Free answer means that no side matches the angle.
 */
#include "game/models/gameplay/modules/scenes/grid/scene_grid_tile.h"

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/protocol/error_codes.h"

namespace game {

SceneGridTile WallTileOf(double angle) noexcept {
  if (IsEqualTo(angle, 0.0)) return SceneGridTile::Wall0;
  if (IsEqualTo(angle, 90.0)) return SceneGridTile::Wall90;
  if (IsEqualTo(angle, 180.0)) return SceneGridTile::Wall180;
  if (IsEqualTo(angle, 270.0)) return SceneGridTile::Wall270;
  return SceneGridTile::Free;
}

bool SceneGridTileExtensions::HasWallWithAngle(SceneGridTile tile, double angle) noexcept {
  // Unlike WallTileOf, this cuts the fraction off, so 90.7 is read as 90.
  switch (TruncateToInt32(angle)) {
    case 0:
      return Contains(tile, SceneGridTile::Wall0);
    case 90:
      return Contains(tile, SceneGridTile::Wall90);
    case 180:
      return Contains(tile, SceneGridTile::Wall180);
    case 270:
      return Contains(tile, SceneGridTile::Wall270);
    default:
      return false;
  }
}

// The switch compares the whole value, so a wall combined with another flag, such as Floor with
// Wall0 (2 + 4 = 6), throws as well.
int32_t SceneGridTileExtensions::ToWallAngle(SceneGridTile tile) {
  switch (tile) {
    case SceneGridTile::Wall0:
      return 0;
    case SceneGridTile::Wall90:
      return 90;
    case SceneGridTile::Wall180:
      return 180;
    case SceneGridTile::Wall270:
      return 270;
    default:
      throw base::ArgumentOutOfRangeException("self", "Not wall tile!");
  }
}

SceneGridTile SceneGridTileExtensions::TileFor(const SceneObjectType& type, double angle) {
  if (!type.IsFacadePart()) {
    return type.IsFurniture() ? SceneGridTile::Furniture : SceneGridTile::Closed;
  }
  // Both pointers are followed without a test of their own, relying on the IsFacadePart check
  // above.
  const FacadePartTypeInfo& part = *type.BuildingInfo->FacadePartInfo;
  if (part.IsFloor()) return SceneGridTile::Floor;
  if (!part.IsWall()) return SceneGridTile::Furniture;
  const SceneGridTile wall = WallTileOf(angle);
  // Free is never a wall's flag, so it can stand for failure here. An angle of 45 ends in this
  // exception.
  if (wall == SceneGridTile::Free) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                               "Specified SceneObjectPlace angle is invalid.");
  }
  return wall;
}

}  // namespace game
