#pragma once

// An immutable rectangle of whole scene cells: the footprint of a placed object, and the gap
// between two footprints that decides whether one object is near enough to act on another. Y
// grows upward: Bottom is Y and Top is Y + Height. Edges are exclusive cell boundaries, so
// rectangles that share an edge have gap 0. Edge sums wrap around in 32 bits.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/models/common/vec2_int.h"

namespace game {

struct SceneObjectPlace;
struct SceneObjectType;

class Rect {
 public:
  constexpr Rect() noexcept = default;
  constexpr Rect(int32_t x, int32_t y, int32_t width, int32_t height) noexcept
      : _x(x), _y(y), _width(width), _height(height) {}
  constexpr Rect(const Vec2Int& position, const Vec2Int& size) noexcept
      : Rect(position.X(), position.Y(), size.X(), size.Y()) {}
  constexpr Rect(const Vec2Int& position, int32_t width, int32_t height) noexcept
      : Rect(position.X(), position.Y(), width, height) {}
  // The footprint of an object placed at (x, y) with the angle in degrees, whose type has the
  // physics size `physicsSize` (Width in X, Height in Y), or none.
  Rect(const std::optional<Vec2Int>& physicsSize, double x, double y, double angle) noexcept;
  // The footprint of an object of the type, by the type's physics size. Defined beside the scene
  // object types (scene_object_type.cc), so this header stays free of the scene records.
  Rect(const SceneObjectType& type, double x, double y, double angle) noexcept;
  // The same at the place's position and angle; a place without a position is at (0, 0).
  Rect(const SceneObjectType& type, const SceneObjectPlace& place) noexcept;

  constexpr int32_t X() const noexcept { return _x; }
  constexpr int32_t Y() const noexcept { return _y; }
  constexpr int32_t Width() const noexcept { return _width; }
  constexpr int32_t Height() const noexcept { return _height; }
  constexpr int32_t Left() const noexcept { return _x; }
  int32_t Right() const noexcept;
  constexpr int32_t Bottom() const noexcept { return _y; }
  int32_t Top() const noexcept;

  Vec2Int TopLeftCorner() const noexcept { return {Left(), Top()}; }
  Vec2Int TopRightCorner() const noexcept { return {Right(), Top()}; }
  Vec2Int BottomLeftCorner() const noexcept { return {Left(), Bottom()}; }
  Vec2Int BottomRightCorner() const noexcept { return {Right(), Bottom()}; }

  // The gap to the other rectangle: along one axis when an edge of the other lies within this
  // one's span on the other axis, between the nearest corners when the other lies diagonally,
  // else 0. That includes the case where the other's span strictly contains this one's; the game
  // server measures the same way.
  double DistanceTo(const Rect& other) const noexcept;

  // Whether the other's top or bottom lies within [Bottom, Top] (ends included).
  bool OverlapsVertically(const Rect& other) const noexcept;
  // Whether the other's right or left lies within [Left, Right] (ends included).
  bool OverlapsHorizontally(const Rect& other) const noexcept;
  // Whether bEnd or bStart lies within [aStart, aEnd].
  static bool LinesOverlap(int32_t aStart, int32_t aEnd, int32_t bStart, int32_t bEnd) noexcept;

  constexpr bool Equals(const Rect& other) const noexcept {
    return _x == other._x && _y == other._y && _width == other._width && _height == other._height;
  }
  friend constexpr bool operator==(const Rect& a, const Rect& b) noexcept { return a.Equals(b); }

  // ((X * 397 XOR Y) * 397 XOR Width) * 397 XOR Height, in 32 bits.
  int32_t GetHashCode() const noexcept;

 private:
  int32_t _x = 0;
  int32_t _y = 0;
  int32_t _width = 0;
  int32_t _height = 0;
};

}  // namespace game

template <>
struct std::hash<game::Rect> {
  size_t operator()(const game::Rect& r) const noexcept {
    return static_cast<uint32_t>(r.GetHashCode());
  }
};
