/*
 * Turns the configured lists into the attempt count, delay and timeout of a download, with
 * defaults where a list is absent or too short. The methods here only read the settings, so their
 * answers hold until SetSettings replaces them. The timeout that takes a size starts from the
 * plain one and can only raise it.
 */
#include "bundles/bundles_failover.h"

#include <algorithm>
#include <limits>

namespace bundles {

int32_t BundlesFailover::MaxAttempts() const noexcept {
  if (!_settings.Timeouts || _settings.Timeouts->size() <= 1) return 0;
  // Four timeouts give 3; twelve give 9, not 11.
  return static_cast<int32_t>(
      std::min<std::size_t>(_settings.Timeouts->size() - 1, kMaxAttemptsCap));
}

int32_t BundlesFailover::FetchDelay(int32_t attempt) const noexcept {
  if (attempt < 0 || !_settings.Intervals ||
      _settings.Intervals->size() <= static_cast<std::size_t>(attempt)) {
    return DefaultDelay;
  }
  return std::clamp((*_settings.Intervals)[static_cast<std::size_t>(attempt)], 0,
                    kMaxDelayMilliseconds);
}

int32_t BundlesFailover::FetchTimeout(int32_t attempt) const noexcept {
  if (attempt < 0 || !_settings.Timeouts ||
      _settings.Timeouts->size() <= static_cast<std::size_t>(attempt)) {
    return DefaultTimeout;
  }
  const int32_t timeout = (*_settings.Timeouts)[static_cast<std::size_t>(attempt)];
  return timeout > 0 ? timeout : DefaultTimeout;
}

int32_t BundlesFailover::FetchTimeout(int32_t attempt, int64_t size) const noexcept {
  if (_settings.MinInternetSpeedSupported == 0) return FetchTimeout(attempt);
  return std::max(FetchTimeout(attempt), TimeoutRelativeToSize(size));
}

int32_t BundlesFailover::TimeoutRelativeToSize(int64_t size) const noexcept {
  const int32_t byteRate = ConvertBitsToBytes(_settings.MinInternetSpeedSupported);
  // Speeds of 1 to 7 bits round down to 0, which must not reach the division.
  if (byteRate == 0) return 0;
  // Whole seconds only: 45,000,000 bytes at 8,000,000 bits per second take 45, and a count of 4
  // makes that 180.
  const int64_t seconds = size / byteRate;
  // |seconds| < 2^63 / 8 and the count is 32-bit: the product may still leave 64 bits, so it is
  // clamped before it is formed.
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Held in 64 bits because its negation below, 2147483648, does not fit in 32.
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  const int64_t count = _settings.MaxParallelProcessingCount;
  if (count == 0 || seconds == 0) return 0;
  const bool negative = (count < 0) != (seconds < 0);
  const int64_t limit = negative ? -kMin : kMax;
  const int64_t absCount = count < 0 ? -count : count;
  const int64_t absSeconds = seconds < 0 ? -seconds : seconds;
  if (absSeconds > limit / absCount)
    return negative ? static_cast<int32_t>(kMin) : static_cast<int32_t>(kMax);
  return static_cast<int32_t>(count * seconds);
}

}  // namespace bundles
