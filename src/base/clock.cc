/*
 * Supplies steady, UTC and local time in ticks, with an override that replaces them for the whole
 * process. Each reader tests the active flag, then takes either an override value or the system's
 * clock. Stopwatch sums spans of SteadyNow, so it follows an override too. ScopedClockOverride
 * saves the previous state and puts it back, so nested overrides must end in reverse order.
 */
#include "base/clock.h"

#include <atomic>
#include <ctime>

namespace base {
namespace {

// The override state. Plain atomics rather than a pointer to the override object, so that a
// reader on another thread never touches a destroyed override.
constinit std::atomic<bool> overrideActive{false};
constinit std::atomic<int64_t> overrideSteady{0};
constinit std::atomic<int64_t> overrideUtc{0};
constinit std::atomic<int64_t> overrideOffset{0};

// DateTime ticks of 1970-01-01 00:00 UTC.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

int64_t SystemUtcTicks() noexcept {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<Ticks>(sinceEpoch).count();
}

}  // namespace

Ticks SteadyNow() noexcept {
  if (overrideActive.load(std::memory_order_acquire)) {
    return Ticks{overrideSteady.load(std::memory_order_acquire)};
  }
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
}

int64_t TickCount64() noexcept { return SteadyNow().count() / TicksPerMillisecond; }

int32_t TickCount() noexcept {
  int64_t ms;
  if (overrideActive.load(std::memory_order_acquire)) {
    ms = overrideSteady.load(std::memory_order_acquire) / TicksPerMillisecond;
  } else {
    timespec now{};
    // This clock counts time the device spends suspended, which the steady clock behind
    // TickCount64 does not on Linux, so the two can drift apart. Under an override both read the
    // same value.
    clock_gettime(CLOCK_BOOTTIME, &now);
    ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  }
  // Keeps the low 32 bits, so the count wraps: 2,147,483,648 ms, about 24.9 days, reads as
  // -2,147,483,648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

int64_t UtcNowTicks() noexcept {
  if (overrideActive.load(std::memory_order_acquire)) {
    return overrideUtc.load(std::memory_order_acquire);
  }
  return SystemUtcTicks();
}

int64_t LocalNowTicks() noexcept {
  // One reading serves both terms, so the offset belongs to the very instant it is added to.
  int64_t utc = UtcNowTicks();
  return utc + LocalUtcOffset(utc).count();
}

Ticks LocalUtcOffset(int64_t utcTicks) noexcept {
  if (overrideActive.load(std::memory_order_acquire)) {
    return Ticks{overrideOffset.load(std::memory_order_acquire)};
  }
  // The C library's zone rules, at the whole second (floored) of the instant.
  int64_t unixTicks = utcTicks - kUnixEpochTicks;
  // Division rounds towards zero, so a negative remainder takes one more off: -1 tick gives second
  // -1, not 0, while exactly -10,000,000 stays at -1.
  int64_t seconds = unixTicks / 10'000'000 - (unixTicks % 10'000'000 < 0 ? 1 : 0);
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return Ticks{0};
  return std::chrono::seconds(local.tm_gmtoff);
}

Stopwatch Stopwatch::StartNew() noexcept {
  Stopwatch watch;
  watch.Start();
  return watch;
}

void Stopwatch::Start() noexcept {
  // Starting a running watch keeps its first start time, so no measured time is lost.
  if (_isRunning) return;
  _startTime = SteadyNow();
  _isRunning = true;
}

void Stopwatch::Stop() noexcept {
  if (!_isRunning) return;
  // Adds to the total: runs of 2 s and 3 s give 5 s until Reset or Restart.
  _elapsed += SteadyNow() - _startTime;
  _isRunning = false;
}

void Stopwatch::Reset() noexcept {
  _elapsed = Ticks{0};
  _isRunning = false;
}

void Stopwatch::Restart() noexcept {
  _elapsed = Ticks{0};
  // Set even when the watch is running, where Start would return early.
  _startTime = SteadyNow();
  _isRunning = true;
}

Ticks Stopwatch::Elapsed() const noexcept {
  return _isRunning ? _elapsed + (SteadyNow() - _startTime) : _elapsed;
}

ScopedClockOverride::ScopedClockOverride(Ticks steadyStart, int64_t utcTicks,
                                         Ticks localOffset) noexcept
    : _previous{overrideActive.load(), overrideSteady.load(), overrideUtc.load(),
                overrideOffset.load()} {
  overrideSteady.store(steadyStart.count());
  overrideUtc.store(utcTicks);
  overrideOffset.store(localOffset.count());
  // Raised last, so a reader that sees the flag finds the values already set.
  overrideActive.store(true);
}

ScopedClockOverride::~ScopedClockOverride() {
  overrideSteady.store(_previous.steady);
  overrideUtc.store(_previous.utc);
  overrideOffset.store(_previous.offset);
  overrideActive.store(_previous.active);
}

void ScopedClockOverride::Advance(Ticks span) noexcept {
  overrideSteady.fetch_add(span.count());
  overrideUtc.fetch_add(span.count());
}

// Moves only UTC, as when a wall clock is set; steady time and running stopwatches do not jump.
void ScopedClockOverride::SetUtcNow(int64_t utcTicks) noexcept { overrideUtc.store(utcTicks); }

void ScopedClockOverride::SetLocalOffset(Ticks localOffset) noexcept {
  overrideOffset.store(localOffset.count());
}

}  // namespace base
