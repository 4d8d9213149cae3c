#pragma once

// One cell of a scene's building grid as bit flags: closed, floor, the four walls and furniture.
// A wall between two cells may be recorded on either of them: a wall on the top side of (x, y)
// and one on the bottom side of (x, y + 1) stand on the same line. Y grows upward, so the top
// side faces y + 1.

#include <cstdint>

namespace game {

struct SceneObjectType;

enum class SceneGridTile : int32_t {
  Free = 0,
  Closed = 1,
  Floor = 2,
  Wall0 = 4,
  Wall90 = 8,
  Wall180 = 16,
  Wall270 = 32,
  Furniture = 64,
  TopWall = Wall0,       // toward y + 1
  RightWall = Wall90,    // toward x + 1
  BottomWall = Wall180,  // toward y - 1
  LeftWall = Wall270,    // toward x - 1
};

constexpr SceneGridTile operator|(SceneGridTile a, SceneGridTile b) noexcept {
  return static_cast<SceneGridTile>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr SceneGridTile operator&(SceneGridTile a, SceneGridTile b) noexcept {
  return static_cast<SceneGridTile>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr SceneGridTile operator~(SceneGridTile a) noexcept {
  return static_cast<SceneGridTile>(~static_cast<uint32_t>(a));
}

// The wall of a wall standing at the angle: within 0.001 of 0, 90, 180 or 270 degrees gives the
// top, right, bottom or left wall; any other angle gives Free.
SceneGridTile WallTileOf(double angle) noexcept;

class SceneGridTileExtensions final {
 public:
  SceneGridTileExtensions() = delete;

  // Whether the two share a bit.
  static constexpr bool Contains(SceneGridTile tile, SceneGridTile other) noexcept {
    return (tile & other) != SceneGridTile::Free;
  }
  static constexpr bool HasFloor(SceneGridTile tile) noexcept {
    return Contains(tile, SceneGridTile::Floor);
  }
  static constexpr bool HasTopWall(SceneGridTile tile) noexcept {
    return Contains(tile, SceneGridTile::TopWall);
  }
  static constexpr bool HasRightWall(SceneGridTile tile) noexcept {
    return Contains(tile, SceneGridTile::RightWall);
  }
  static constexpr bool HasBottomWall(SceneGridTile tile) noexcept {
    return Contains(tile, SceneGridTile::BottomWall);
  }
  static constexpr bool HasLeftWall(SceneGridTile tile) noexcept {
    return Contains(tile, SceneGridTile::LeftWall);
  }
  static constexpr SceneGridTile With(SceneGridTile tile, SceneGridTile bits) noexcept {
    return tile | bits;
  }
  static constexpr SceneGridTile Without(SceneGridTile tile, SceneGridTile bits) noexcept {
    return tile & ~bits;
  }

  // The wall on the other side of the same line: top and bottom, right and left; Free for
  // anything that is not exactly one wall.
  static constexpr SceneGridTile OppositeWall(SceneGridTile tile) noexcept {
    switch (tile) {
      case SceneGridTile::TopWall:
        return SceneGridTile::BottomWall;
      case SceneGridTile::BottomWall:
        return SceneGridTile::TopWall;
      case SceneGridTile::RightWall:
        return SceneGridTile::LeftWall;
      case SceneGridTile::LeftWall:
        return SceneGridTile::RightWall;
      default:
        return SceneGridTile::Free;
    }
  }

  // Whether the tile has the wall of the angle cut to whole degrees (0, 90, 180 or 270); false
  // for any other angle.
  static bool HasWallWithAngle(SceneGridTile tile, double angle) noexcept;
  // The angle of exactly one wall; ArgumentOutOfRangeException "Not wall tile!" naming "self"
  // for anything else.
  static int32_t ToWallAngle(SceneGridTile tile);

  // The tile kind an object of the type sets: Closed for a type that is neither a facade part
  // nor furniture, Floor for a floor, Furniture for furniture and for facade parts that are
  // neither floor nor wall, and a wall's side by its angle (within 0.001 of 0, 90, 180 or 270;
  // any other angle is a LogicException, code 3).
  static SceneGridTile TileFor(const SceneObjectType& type, double angle);
};

}  // namespace game
