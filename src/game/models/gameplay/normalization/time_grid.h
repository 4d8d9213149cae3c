#pragma once

// The normalization time grid: 100 ms, 1,000,000 ticks of 100 ns, on int64 ticks only.

#include <cstdint>

#include "base/date_time.h"

namespace game {

inline constexpr int64_t kNormalizationGridTicks = 1'000'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;

// `time` on the grid: a time off the grid is rounded up, or down with `lite`; a time on it stays.
inline base::DateTime NormalizeTime(base::DateTime time, bool lite = false) {
  int64_t ticks = time.Ticks();
  const int64_t remainder = ticks % kNormalizationGridTicks;
  if (remainder != 0) {
    ticks -= remainder;
    if (!lite) ticks += kNormalizationGridTicks;
  }
  return base::DateTime(ticks, time.Kind());
}

// `time` rounded down to whole seconds.
inline base::DateTime RoundDownToSeconds(base::DateTime time) {
  return base::DateTime(time.Ticks() - time.Ticks() % kTicksPerSecond, time.Kind());
}

}  // namespace game
