/*
 * Turns an object's size, position and angle into a cell rectangle, and measures gaps and overlaps
 * between rectangles. The size-based constructor delegates to Footprint, while DistanceTo and the
 * overlap tests compare edges through Within, whose ends are inclusive. Right and Top wrap, so
 * near the 32-bit limit a rectangle's Right can be below its Left.
 */
#include "game/models/common/rect.h"

#include <algorithm>

#include "core/models/guards/hash.h"
#include "game/models/common/extensions/checked_conversion.h"

namespace game {

namespace {

Rect Footprint(const std::optional<Vec2Int>& physicsSize, double x, double y, double angle) {
  // The cell of the place: halves round up for the non-negative coordinates scenes use.
  int32_t cx = TruncateToInt32(x + 0.5);
  int32_t cy = TruncateToInt32(y + 0.5);
  if (!physicsSize) return {cx, cy, 1, 1};
  // A zero or negative size counts as one cell.
  int32_t w = std::max(1, physicsSize->X());
  int32_t h = std::max(1, physicsSize->Y());
  if (w == h) return {cx, cy, w, w};
  // The angle is cut to whole degrees and not normalised: 90.7 counts as 90, while 180, 360 and
  // -90 take the default case.
  switch (TruncateToInt32(angle)) {
    case 0:
      // The place cell is the top right one here: size 2 by 3 at cell (5, 5) gives (4, 3, 2, 3).
      return {WrappingSub(cx, w - 1), WrappingSub(cy, h - 1), w, h};
    case 90:
      // A quarter turn swaps the sides: the same object gives (3, 5, 3, 2), with its place cell at
      // the bottom right.
      return {WrappingSub(cx, h - 1), cy, h, w};
    case 270:
      return {cx, WrappingSub(cy, w - 1), h, w};
    default:
      return {cx, cy, w, h};
  }
}

bool Within(int32_t value, int32_t low, int32_t high) noexcept {
  return value >= low && value <= high;
}

// The difference wraps in 32 bits, as the corner distances' differences do.
double Gap(int32_t from, int32_t to) noexcept { return WrappingSub(to, from); }

}  // namespace

Rect::Rect(const std::optional<Vec2Int>& physicsSize, double x, double y, double angle) noexcept
    : Rect(Footprint(physicsSize, x, y, angle)) {}

int32_t Rect::Right() const noexcept { return WrappingAdd(_x, _width); }
int32_t Rect::Top() const noexcept { return WrappingAdd(_y, _height); }

double Rect::DistanceTo(const Rect& other) const noexcept {
  const int32_t a = Left(), e = Bottom(), c = Right(), g = Top();
  const int32_t b = other.Left(), h = other.Bottom(), f = other.Right(), d = other.Top();
  const bool horizontalEdgeWithin = Within(d, e, g) || Within(h, e, g);
  const bool verticalEdgeWithin = Within(f, a, c) || Within(b, a, c);
  // The straight gaps are tested before the diagonal ones, because the corner tests also match
  // rectangles whose edges merely line up.
  if (b >= c && horizontalEdgeWithin) return Gap(c, b);
  if (a >= f && horizontalEdgeWithin) return Gap(f, a);
  if (h >= g && verticalEdgeWithin) return Gap(g, h);
  if (e >= d && verticalEdgeWithin) return Gap(d, e);
  if (b >= c && e >= d) return Vec2Int(c, e).DistanceTo({b, d});
  if (a >= f && e >= d) return Vec2Int(a, e).DistanceTo({f, d});
  // For unit cells at (0, 0) and (3, 4) this measures from corner (1, 1) to corner (3, 4).
  if (b >= c && h >= g) return Vec2Int(c, g).DistanceTo({b, h});
  if (a >= f && h >= g) return Vec2Int(a, g).DistanceTo({f, h});
  return 0.0;
}

bool Rect::OverlapsVertically(const Rect& other) const noexcept {
  return LinesOverlap(Bottom(), Top(), other.Bottom(), other.Top());
}

bool Rect::OverlapsHorizontally(const Rect& other) const noexcept {
  return LinesOverlap(Left(), Right(), other.Left(), other.Right());
}

bool Rect::LinesOverlap(int32_t aStart, int32_t aEnd, int32_t bStart, int32_t bEnd) noexcept {
  return Within(bEnd, aStart, aEnd) || Within(bStart, aStart, aEnd);
}

int32_t Rect::GetHashCode() const noexcept {
  return core::Hash::Of(_x).With(_y).With(_width).With(_height);
}

}  // namespace game
