/*
 * Moves the walker leg by leg, so a long walk costs one loop turn per leg, not per cell. Direction
 * and remaining leg length persist, which lets a later Go resume in mid-leg.
 */
#include "game/models/common/spiral.h"

#include <algorithm>

namespace game {

namespace {

// The cell moved by `m` (kept in 32 bits, with wrap-around as on the platform).
int32_t Moved(int32_t value, int64_t m, bool forward) noexcept {
  // Unsigned sums wrap by definition, where signed overflow would be undefined.
  auto delta = static_cast<uint32_t>(static_cast<uint64_t>(m));
  auto bits = static_cast<uint32_t>(value);
  return static_cast<int32_t>(forward ? bits + delta : bits - delta);
}

}  // namespace

void Spiral::Go(int64_t steps) noexcept {
  while (steps > 0) {
    const int64_t m = std::min(_stepsLeftToNextCorner, steps);
    switch (_direction) {
      case Direction::Up:
        _y = Moved(_y, m, true);
        break;
      case Direction::Right:
        _x = Moved(_x, m, true);
        break;
      case Direction::Down:
        _y = Moved(_y, m, false);
        break;
      case Direction::Left:
        _x = Moved(_x, m, false);
        break;
    }
    if (m == _stepsLeftToNextCorner) {
      ++_corners;
      _direction = _direction == Direction::Left
                       ? Direction::Up
                       : static_cast<Direction>(static_cast<int32_t>(_direction) + 1);
      // Uses the count after this turn: 1 gives length 1, 2 and 3 give 2, 4 and 5 give 3.
      _stepsLeftToNextCorner = _corners / 2 + 1;
    } else {
      _stepsLeftToNextCorner -= m;
    }
    steps -= m;
    _step += m;
  }
}

}  // namespace game
