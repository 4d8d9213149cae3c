#include "game/models/gameplay/modules/alliances/cohen_sutherland_clipping.h"

#include <cmath>

namespace game {
namespace {

struct ClippedEnd {
  int64_t x;
  int64_t y;
};

int32_t ClippingOutCode(const MapRect& r, int64_t x, int64_t y) noexcept {
  int32_t code = CohenSutherlandClipping::Inside;
  if (x < r.X1) {
    code |= CohenSutherlandClipping::Left;
  } else if (x > r.X2) {
    code |= CohenSutherlandClipping::Right;
  }
  if (y < r.Y1) {
    code |= CohenSutherlandClipping::Bottom;
  } else if (y > r.Y2) {
    code |= CohenSutherlandClipping::Top;
  }
  return code;
}

// How far the other coordinate moves from `otherFrom` while this one goes from `from` to `edge`
// on the way to `to`: (edge - from) × (otherTo - otherFrom) ÷ (to - from). The divisor is never 0
// (see Clip).
double ClippingShift(int64_t edge, int64_t from, int64_t to, int64_t otherFrom, int64_t otherTo) {
  return static_cast<double>(edge - from) * static_cast<double>(otherTo - otherFrom) /
         static_cast<double>(to - from);
}

}  // namespace

int32_t CohenSutherlandClipping::ComputeOutCode(const MapRect& r, const Vec2IntRef& p) noexcept {
  return ClippingOutCode(r, p.X, p.Y);
}

bool CohenSutherlandClipping::Clip(const MapRect& clipRect, const Vec2IntRef& p0,
                                   const Vec2IntRef& p1) noexcept {
  const MapRect& r = clipRect;
  if (r.X1 > r.X2 || r.Y1 > r.Y2) return false;
  ClippedEnd a{p0.X, p0.Y};
  ClippedEnd b{p1.X, p1.Y};
  int32_t codeA = ClippingOutCode(r, a.x, a.y);
  int32_t codeB = ClippingOutCode(r, b.x, b.y);
  // Each pass puts one end on an edge line it lay beyond, its other coordinate between the two
  // ends'; an end beyond an edge is only moved while the other is not beyond the same edge, so
  // the divisor differs from 0.
  while (true) {
    if ((codeA | codeB) == 0) return true;
    if ((codeA & codeB) != 0) return false;
    const bool movesA = codeA != 0;
    const int32_t code = movesA ? codeA : codeB;
    ClippedEnd crossing{};
    if ((code & Top) != 0) {
      crossing.y = r.Y2;
      crossing.x = static_cast<int64_t>(
          std::trunc(static_cast<double>(a.x) + ClippingShift(r.Y2, a.y, b.y, a.x, b.x)));
    } else if ((code & Bottom) != 0) {
      crossing.y = r.Y1;
      crossing.x = a.x + static_cast<int64_t>(std::trunc(ClippingShift(r.Y1, a.y, b.y, a.x, b.x)));
    } else if ((code & Right) != 0) {
      crossing.x = r.X2;
      crossing.y = a.y + static_cast<int64_t>(std::trunc(ClippingShift(r.X2, a.x, b.x, a.y, b.y)));
    } else {
      crossing.x = r.X1;
      crossing.y = a.y + static_cast<int64_t>(std::trunc(ClippingShift(r.X1, a.x, b.x, a.y, b.y)));
    }
    if (movesA) {
      a = crossing;
      codeA = ClippingOutCode(r, a.x, a.y);
    } else {
      b = crossing;
      codeB = ClippingOutCode(r, b.x, b.y);
    }
  }
}

}  // namespace game
