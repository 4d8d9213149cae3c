#pragma once

// Monotonic time, stopwatches and the process clock seam. Every reader of "now" in the code base
// (TickCount64, Stopwatch, DateTime::UtcNow/Now) goes through here, so a test can drive all of
// them at once with a ScopedClockOverride.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace base {

// 100-ns ticks, the unit of DateTime, TimeSpan and Stopwatch.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
inline constexpr int64_t TicksPerMillisecond = 10'000;

// Steady (monotonic) time since an arbitrary start, in ticks.
Ticks SteadyNow() noexcept;

// Steady time in milliseconds.
int64_t TickCount64() noexcept;

// The device's millisecond counter since boot, suspend included (CLOCK_BOOTTIME), as a signed
// 32-bit value that wraps about every 49.7 days. Under a ScopedClockOverride the steady time's
// milliseconds, wrapped the same way. Compare readings only by TickCountDifference.
int32_t TickCount() noexcept;

// `later - earlier` of two TickCount readings in wrapping 32-bit arithmetic, as a signed number:
// a wrap of the counter between the readings still gives the true span.
constexpr int32_t TickCountDifference(int32_t later, int32_t earlier) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

// The wall clock as DateTime ticks (100 ns since 0001-01-01): UTC, and the local time of the
// current zone.
int64_t UtcNowTicks() noexcept;
int64_t LocalNowTicks() noexcept;

// How far the local time of the current zone is ahead of UTC at the given UTC instant (DateTime
// ticks); under a ScopedClockOverride its fixed local offset.
Ticks LocalUtcOffset(int64_t utcTicks) noexcept;

// Measures steady time across Start/Stop runs. Not thread-safe: one owner at a time.
class Stopwatch {
 public:
  static Stopwatch StartNew() noexcept;

  void Start() noexcept;
  void Stop() noexcept;
  void Reset() noexcept;
  void Restart() noexcept;

  bool IsRunning() const noexcept { return _isRunning; }
  Ticks Elapsed() const noexcept;
  int64_t ElapsedTicks() const noexcept { return Elapsed().count(); }
  int64_t ElapsedMilliseconds() const noexcept { return Elapsed().count() / TicksPerMillisecond; }

 private:
  Ticks _elapsed{0};  // of finished runs
  Ticks _startTime{0};
  bool _isRunning = false;
};

// Replaces the process clocks while it lives: the steady time starts at `steadyStart`, the UTC
// wall clock at `utcTicks` (DateTime ticks) and the local one `localOffset` ahead of it; all of
// them move only by Advance. Any thread may read the clocks meanwhile. Overrides nest: the
// previous one is restored on destruction. Create and destroy overrides on one thread.
class ScopedClockOverride {
 public:
  explicit ScopedClockOverride(Ticks steadyStart = Ticks{0},
                               int64_t utcTicks = 638'000'000'000'000'000,  // 2022-09-28 22:13:20
                               Ticks localOffset = Ticks{0}) noexcept;
  ~ScopedClockOverride();
  ScopedClockOverride(const ScopedClockOverride&) = delete;
  ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

  // Moves the steady and both wall clocks forward (or back, for a negative span).
  void Advance(Ticks span) noexcept;
  void SetUtcNow(int64_t utcTicks) noexcept;
  void SetLocalOffset(Ticks localOffset) noexcept;

 private:
  struct Saved {
    bool active;
    int64_t steady, utc, offset;
  };
  Saved _previous;
};

}  // namespace base
