#pragma once

// The maximum of two doubles as the server's arithmetic takes it.

#include <cmath>

namespace game {

// The larger of x and y, with +0 above -0 as IEEE 754-2019's maximum orders them, so that a
// maximum with 0 never keeps a -0 (the model hash tells the two apart). Unordered operands (a
// NaN) give x, as std::max does.
inline double Maximum(double x, double y) {
  if (x == y) return std::signbit(x) ? y : x;
  return x < y ? y : x;
}

}  // namespace game
