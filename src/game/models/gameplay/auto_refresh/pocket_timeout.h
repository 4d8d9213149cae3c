#pragma once

// A span of the device's millisecond counter that can be used up once per period.

#include <atomic>
#include <cstdint>

#include "base/clock.h"

namespace game {

class PocketTimeout {
 public:
  explicit PocketTimeout(int32_t ms) : _ms(ms), _time(base::TickCount()) {}

  // The period starts now.
  void Restart() { _time.store(base::TickCount()); }
  // True, and the period starts again, when `ms` or more have passed since it started.
  bool Use() {
    int32_t now = base::TickCount();
    if (base::TickCountDifference(now, _time.load()) < _ms) return false;
    _time.store(now);
    return true;
  }

 private:
  const int32_t _ms;
  std::atomic<int32_t> _time;
};

}  // namespace game
