#pragma once

// The retry policy's parameters, a section of the server's game settings.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "json/record.h"

namespace game {

// Delivered with the game settings of the sign-in reply. The request timeouts and pauses are
// milliseconds; the bundle fields are not (see below).
struct NetworkFailoverSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "NetworkFailoverSettings";

  // Entry 0 for the first attempt, entry i for retry i.
  std::optional<std::vector<int32_t>> Timeouts;
  // Entry i - 1 is the pause before retry i; 0 retries at once.
  std::optional<std::vector<int32_t>> RetryTimeouts;
  // Asset bundle downloads: attempt timeouts in seconds, pauses before an attempt in
  // milliseconds, the slowest supported speed in bits per second and the number of parallel
  // downloads.
  std::optional<std::vector<int32_t>> BundleTimeouts;
  std::optional<std::vector<int32_t>> BundleRequestIntervals;
  int32_t MinInternetSpeedSupported = 0;
  int32_t MaxParallelProcessingCount = 0;

  // 10 when the server gave 0.
  int32_t GetMaxParallelProcessingCount() const {
    return MaxParallelProcessingCount == 0 ? 10 : MaxParallelProcessingCount;
  }

  JSON_RECORD_DECL(NetworkFailoverSettings, JF(Timeouts, "t"), JF(RetryTimeouts, "r"),
                   JF(BundleTimeouts, "b"), JF(BundleRequestIntervals, "i"),
                   JF(MinInternetSpeedSupported, "s"), JF(MaxParallelProcessingCount, "p"));
};

}  // namespace game
