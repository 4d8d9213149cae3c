#pragma once

// Attempts of a bundle download: how many, the timeout of each (seconds, growing with the
// bundle's size when a slowest connection speed is given) and the delay before each
// (milliseconds). Attempts are numbered from 0; there are MaxAttempts() + 1 in all.

#include <cstdint>
#include <optional>
#include <vector>

namespace bundles {

struct BundlesFailoverSettings {
  std::optional<std::vector<int32_t>> Intervals;  // delay of each attempt, milliseconds
  std::optional<std::vector<int32_t>> Timeouts;   // timeout of each attempt, seconds
  int32_t MinInternetSpeedSupported = 0;          // bits per second; 0: no size-based timeout
  int32_t MaxParallelProcessingCount = 0;         // downloads assumed to share the connection
};

class BundlesFailover final {
 public:
  static constexpr int32_t DefaultTimeout = 30;
  static constexpr int32_t DefaultDelay = 0;
  // More attempts than this are never made, whatever the settings list.
  static constexpr int32_t kMaxAttemptsCap = 9;
  // The longest delay waited before an attempt.
  static constexpr int32_t kMaxDelayMilliseconds = 30000;

  void SetSettings(BundlesFailoverSettings settings) { _settings = std::move(settings); }
  const BundlesFailoverSettings& Settings() const noexcept { return _settings; }

  // Timeouts' length minus 1 when it has more than one value, else 0; at most kMaxAttemptsCap.
  int32_t MaxAttempts() const noexcept;
  // Intervals[attempt] in milliseconds, 0 when not listed; at most kMaxDelayMilliseconds, never
  // below 0. The loader waits it before every attempt but the first.
  int32_t FetchDelay(int32_t attempt) const noexcept;
  // Timeouts[attempt] in seconds, DefaultTimeout when not listed or not above 0.
  int32_t FetchTimeout(int32_t attempt) const noexcept;
  // The larger of FetchTimeout(attempt) and TimeoutRelativeToSize(size) when a speed is given.
  int32_t FetchTimeout(int32_t attempt, int64_t size) const noexcept;
  // MaxParallelProcessingCount * (size / byte rate) seconds, computed in 64 bits and clamped to
  // the 32-bit range; 0 for a byte rate of 0.
  int32_t TimeoutRelativeToSize(int64_t size) const noexcept;
  static int32_t ConvertBitsToBytes(int32_t bits) noexcept { return bits / 8; }

 private:
  BundlesFailoverSettings _settings;
};

}  // namespace bundles
