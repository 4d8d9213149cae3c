#pragma once

// A wait on the device's millisecond counter whose length grows by a rule after each failure and
// returns to its first value after a success. Its fields are atomics: the user thread asks
// Expired, the reply threads Reset and Increase.

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "base/clock.h"

namespace game {

class DynamicTimeout {
 public:
  DynamicTimeout(int32_t initialMs, std::function<int32_t(int32_t)> increase)
      : _initialMs(initialMs),
        _increase(std::move(increase)),
        _ms(initialMs),
        _time(base::TickCount()) {}

  // True, and the wait starts again, when the current wait has passed.
  bool Expired() {
    int32_t now = base::TickCount();
    if (base::TickCountDifference(now, _time.load()) < _ms.load()) return false;
    _time.store(now);
    return true;
  }
  // The first wait again, from now.
  void Reset() {
    _ms.store(_initialMs);
    _time.store(base::TickCount());
  }
  // The next longer wait, from now.
  void Increase() {
    _ms.store(_increase(_ms.load()));
    _time.store(base::TickCount());
  }
  int32_t Ms() const { return _ms.load(); }

 private:
  const int32_t _initialMs;
  const std::function<int32_t(int32_t)> _increase;
  std::atomic<int32_t> _ms;
  std::atomic<int32_t> _time;  // base::TickCount() when the current wait began
};

}  // namespace game
