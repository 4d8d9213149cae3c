#pragma once

// A walker over grid cells along a square spiral around its start cell: the legs run Up, Right,
// Down, Left with the lengths 1, 1, 2, 2, 3, 3, ..., so from (0, 0) it visits (0, 1), (1, 1),
// (1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (-1, 2), (0, 2), ... It keeps its state
// between calls: Go(1) n times reaches the cell of one Go(n). Cell sums wrap around in 32 bits.

#include <cstdint>

namespace game {

class Spiral {
 public:
  enum class Direction : int32_t { Up = 1, Right = 2, Down = 3, Left = 4 };

  Spiral() noexcept = default;
  Spiral(int32_t x, int32_t y) noexcept : _x(x), _y(y) {}
  // At (0, 0), then Go(steps).
  explicit Spiral(int64_t steps) noexcept { Go(steps); }

  int32_t X() const noexcept { return _x; }
  void SetX(int32_t value) noexcept { _x = value; }
  int32_t Y() const noexcept { return _y; }
  void SetY(int32_t value) noexcept { _y = value; }
  int64_t Step() const noexcept { return _step; }
  void SetStep(int64_t value) noexcept { _step = value; }

  // Walks that many cells along the spiral; nothing for fewer than 1.
  void Go(int64_t steps) noexcept;

 private:
  int32_t _x = 0;
  int32_t _y = 0;
  int64_t _step = 0;
  Direction _direction = Direction::Up;
  int64_t _stepsLeftToNextCorner = 1;
  int64_t _corners = 0;
};

}  // namespace game
