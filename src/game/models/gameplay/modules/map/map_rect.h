#pragma once

// A rectangle of world-map cells with inclusive corners, as a mutable record of server messages
// and the scene model's placement checks. JSON: {"x": X1, "y": Y1, "v": X2, "u": Y2}. Arithmetic
// wraps around in 32 bits.

#include <cstdint>
#include <memory>
#include <string>

#include "json/record.h"

namespace game {

class MapRect {
 public:
  int32_t X1 = 0;
  int32_t Y1 = 0;
  int32_t X2 = 0;
  int32_t Y2 = 0;

  MapRect() = default;
  MapRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : X1(x1), Y1(y1), X2(x2), Y2(y2) {}

  // False for a missing other, else all four corners equal.
  bool Equals(const MapRect* other) const noexcept;
  void CopyFrom(const MapRect& other) noexcept;
  std::shared_ptr<MapRect> Clone() const { return std::make_shared<MapRect>(X1, Y1, X2, Y2); }

  // Grown (Expand) or shrunk (Reduce) by `value` cells on every side; this one is unchanged.
  MapRect Expand(int32_t value) const noexcept;
  MapRect Reduce(int32_t value) const noexcept;
  // X1 <= x <= X2 and Y1 <= y <= Y2.
  bool IsInside(double x, double y) const noexcept;

  // "[{X1: 1, Y1: 2}, {X2: 3, Y2: 4}]".
  std::string ToString() const;

  friend bool operator==(const MapRect& a, const MapRect& b) noexcept { return a.Equals(&b); }

  JSON_RECORD(MapRect, JF(X1, "x"), JF(Y1, "y"), JF(X2, "v"), JF(Y2, "u"));
};

}  // namespace game
