/*
 * Implements value-type rectangle geometry on inclusive corners. Construction around a centre
 * clamps to the 32-bit range, whereas later arithmetic wraps. The containment and intersection
 * tests share one point check, and printing goes through MapRect.
 */
#include "game/models/gameplay/modules/map/map_rect_struct.h"

#include <cmath>
#include <limits>

#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"

namespace game {

namespace {

bool Inside(const MapRectStruct& r, int32_t x, int32_t y) noexcept {
  return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2;
}

// Real division with rounding, unlike integer division, takes 5 / 2 to 3 and -5 / 2 to -3.
int32_t Divide(int32_t value, int32_t k) noexcept {
  // A quotient without an int32 result (k 0) takes the checked conversion's INT32_MIN.
  return TruncateToInt32(std::round(static_cast<double>(value) / static_cast<double>(k)));
}

// Half a size, rounded down (toward minus infinity).
int64_t HalfOf(int32_t size) noexcept {
  // Widened first so that negating the smallest 32-bit size cannot overflow. Size 11 gives 5 and
  // size -5 gives -3.
  const int64_t value = size;
  return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

}  // namespace

// The field order differs from MapRect's X1, Y1, X2, Y2, so corners are matched by name.
MapRectStruct::MapRectStruct(const MapRect& rect) noexcept
    : X1(rect.X1), X2(rect.X2), Y1(rect.Y1), Y2(rect.Y2) {}

MapRectStruct::MapRectStruct(const Vec2Int& center, int32_t size) noexcept
    : MapRectStruct(center, size, size) {}

MapRectStruct::MapRectStruct(const Vec2Int& center, int32_t width, int32_t height) noexcept {
  const int64_t halfWidth = HalfOf(width);
  const int64_t halfHeight = HalfOf(height);
  X1 = SaturatingToInt32(int64_t{center.X()} - halfWidth);
  X2 = SaturatingToInt32(int64_t{center.X()} + halfWidth);
  Y1 = SaturatingToInt32(int64_t{center.Y()} - halfHeight);
  Y2 = SaturatingToInt32(int64_t{center.Y()} + halfHeight);
}

// The distance between the corners, one less than the cells covered: X1 = 0 and X2 = 10 span 11
// columns but give 10.
int32_t MapRectStruct::Width() const noexcept { return WrappingSub(X2, X1); }
int32_t MapRectStruct::Height() const noexcept { return WrappingSub(Y2, Y1); }
int32_t MapRectStruct::Square() const noexcept { return WrappingMul(Width(), Height()); }

Vec2Int MapRectStruct::Center() const noexcept {
  return {WrappingAdd(X1, X2) / 2, WrappingAdd(Y1, Y2) / 2};
}

bool MapRectStruct::Contains(const Vec2Int& pos) const noexcept {
  return Inside(*this, pos.X(), pos.Y());
}

bool MapRectStruct::Contains(const Vec2IntRef* pos) const noexcept {
  return pos != nullptr && Inside(*this, pos->X, pos->Y);
}

// Two opposite corners are enough because the sides are parallel to the axes.
bool MapRectStruct::Contains(const MapRectStruct& other) const noexcept {
  return Inside(*this, other.X1, other.Y1) && Inside(*this, other.X2, other.Y2);
}

bool MapRectStruct::Intersects(const MapRectStruct& other) const noexcept {
  return Inside(*this, other.X1, other.Y1) || Inside(*this, other.X2, other.Y2) ||
         Inside(*this, other.X1, other.Y2) || Inside(*this, other.X2, other.Y1);
}

// Moves the corners apart, whereas operator+ shifts them all the same way and keeps the size.
MapRectStruct MapRectStruct::AddArea(int32_t width) const noexcept {
  return {WrappingSub(X1, width), WrappingAdd(X2, width), WrappingSub(Y1, width),
          WrappingAdd(Y2, width)};
}

MapRectStruct operator*(const MapRectStruct& r, int32_t k) noexcept {
  return {WrappingMul(r.X1, k), WrappingMul(r.X2, k), WrappingMul(r.Y1, k), WrappingMul(r.Y2, k)};
}

MapRectStruct operator+(const MapRectStruct& r, int32_t k) noexcept {
  return {WrappingAdd(r.X1, k), WrappingAdd(r.X2, k), WrappingAdd(r.Y1, k), WrappingAdd(r.Y2, k)};
}

MapRectStruct operator-(const MapRectStruct& r, int32_t k) noexcept {
  return {WrappingSub(r.X1, k), WrappingSub(r.X2, k), WrappingSub(r.Y1, k), WrappingSub(r.Y2, k)};
}

MapRectStruct operator/(const MapRectStruct& r, int32_t k) noexcept {
  return {Divide(r.X1, k), Divide(r.X2, k), Divide(r.Y1, k), Divide(r.Y2, k)};
}

// Uses the same four fields as Equals, so equal rectangles hash alike, as std::hash requires. For
// X1 = 1, X2 = 2, Y1 = 3, Y2 = 4 the steps are 399, 158400 and 62884804.
int32_t MapRectStruct::GetHashCode() const noexcept {
  int32_t hash = WrappingMul(X1, 397) ^ X2;
  hash = WrappingMul(hash, 397) ^ Y1;
  return WrappingMul(hash, 397) ^ Y2;
}

std::string MapRectStruct::ToString() const { return GetRect().ToString(); }

}  // namespace game
