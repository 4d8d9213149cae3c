#pragma once

// A rectangle of world-map cells with inclusive corners as a value (never on the wire), fields in
// the order X1, X2, Y1, Y2. Arithmetic wraps around in 32 bits.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/map/map_rect.h"

namespace game {

class MapRectStruct {
 public:
  int32_t X1 = 0;
  int32_t X2 = 0;
  int32_t Y1 = 0;
  int32_t Y2 = 0;

  constexpr MapRectStruct() noexcept = default;
  constexpr MapRectStruct(int32_t x1, int32_t x2, int32_t y1, int32_t y2) noexcept
      : X1(x1), X2(x2), Y1(y1), Y2(y2) {}
  explicit MapRectStruct(const MapRect& rect) noexcept;
  // Centred on `center`: half the width (and height), rounded down, on each side, so widths 10
  // and 11 both span X2 - X1 = 10. Computed in 64 bits, each corner clamped to the 32-bit range.
  MapRectStruct(const Vec2Int& center, int32_t size) noexcept;
  MapRectStruct(const Vec2Int& center, int32_t width, int32_t height) noexcept;

  int32_t Width() const noexcept;
  int32_t Height() const noexcept;
  int32_t Square() const noexcept;
  // The middle cell, each coordinate halved toward zero.
  Vec2Int Center() const noexcept;

  bool Contains(const Vec2Int& pos) const noexcept;
  // False for a missing cell.
  bool Contains(const Vec2IntRef* pos) const noexcept;
  // Both corners (X1, Y1) and (X2, Y2) of the other lie inside.
  bool Contains(const MapRectStruct& other) const noexcept;
  // One of the other's four corners lies inside.
  bool Intersects(const MapRectStruct& other) const noexcept;

  MapRect GetRect() const { return MapRect(X1, Y1, X2, Y2); }
  // Grown by `width` cells on every side.
  MapRectStruct AddArea(int32_t width) const noexcept;

  friend MapRectStruct operator*(const MapRectStruct& r, int32_t k) noexcept;
  friend MapRectStruct operator+(const MapRectStruct& r, int32_t k) noexcept;
  friend MapRectStruct operator-(const MapRectStruct& r, int32_t k) noexcept;
  // Each coordinate divided as a real number, rounded to the nearest, halves away from zero.
  friend MapRectStruct operator/(const MapRectStruct& r, int32_t k) noexcept;

  constexpr bool Equals(const MapRectStruct& other) const noexcept {
    return X1 == other.X1 && X2 == other.X2 && Y1 == other.Y1 && Y2 == other.Y2;
  }
  friend constexpr bool operator==(const MapRectStruct& a, const MapRectStruct& b) noexcept {
    return a.Equals(b);
  }
  // (((X1 * 397) ^ X2) * 397 ^ Y1) * 397 ^ Y2, in 32 bits.
  int32_t GetHashCode() const noexcept;
  // As MapRect's.
  std::string ToString() const;
};

}  // namespace game

template <>
struct std::hash<game::MapRectStruct> {
  size_t operator()(const game::MapRectStruct& r) const noexcept {
    return static_cast<uint32_t>(r.GetHashCode());
  }
};
