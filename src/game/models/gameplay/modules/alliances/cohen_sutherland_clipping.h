#pragma once

// Whether a closed segment between two map cells has a point inside or on a rectangle, by
// Cohen–Sutherland line clipping: each end outside is moved onto the edge line it lies beyond
// (checked Top, Bottom, Right, Left), the crossing's other coordinate truncated toward zero, until
// both ends are inside (true) or both beyond one edge (false). The differences are taken in 64
// bits and the product and quotient in double precision, so ends far apart cannot overflow.

#include <cstdint>

#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/map/map_rect.h"

namespace game {

class CohenSutherlandClipping final {
 public:
  static constexpr int32_t Inside = 0;
  static constexpr int32_t Left = 1;
  static constexpr int32_t Right = 2;
  static constexpr int32_t Bottom = 4;
  static constexpr int32_t Top = 8;

  CohenSutherlandClipping() = delete;

  // Left or Right, or'ed with Bottom or Top, for the sides of the rectangle the cell lies beyond.
  static int32_t ComputeOutCode(const MapRect& r, const Vec2IntRef& p) noexcept;
  // The two ends are not changed. A rectangle with X1 > X2 or Y1 > Y2 holds no cell: false.
  static bool Clip(const MapRect& clipRect, const Vec2IntRef& p0, const Vec2IntRef& p1) noexcept;
};

}  // namespace game
