/*
 * Compares, resizes and prints a cell rectangle, with resizing returning a new value.
 */
#include "game/models/gameplay/modules/map/map_rect.h"

#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"

namespace game {

bool MapRect::Equals(const MapRect* other) const noexcept {
  return other != nullptr && X1 == other->X1 && Y1 == other->Y1 && X2 == other->X2 &&
         Y2 == other->Y2;
}

void MapRect::CopyFrom(const MapRect& other) noexcept {
  X1 = other.X1;
  Y1 = other.Y1;
  X2 = other.X2;
  Y2 = other.Y2;
}

MapRect MapRect::Expand(int32_t value) const noexcept {
  return {WrappingSub(X1, value), WrappingSub(Y1, value), WrappingAdd(X2, value),
          WrappingAdd(Y2, value)};
}

// Nothing stops the corners from crossing: reducing (0, 0, 4, 4) by 3 gives (3, 3, 1, 1), for
// which IsInside is false everywhere.
MapRect MapRect::Reduce(int32_t value) const noexcept {
  return {WrappingAdd(X1, value), WrappingAdd(Y1, value), WrappingSub(X2, value),
          WrappingSub(Y2, value)};
}

// Every 32-bit corner converts to double exactly, so edges compare precisely; a NaN coordinate is
// never inside.
bool MapRect::IsInside(double x, double y) const noexcept {
  return X1 <= x && x <= X2 && Y1 <= y && y <= Y2;
}

std::string MapRect::ToString() const {
  return base::Format("[{{X1: {0}, Y1: {1}}}, {{X2: {2}, Y2: {3}}}]", X1, Y1, X2, Y2);
}

}  // namespace game
