/*
 * Rounds a floating-point millisecond count and checks its range before building the span, so the
 * count converted to ticks stays within int64.
 */
#include "game/models/common/extensions/checked_conversion.h"

#include <cmath>

#include "base/date_time.h"
#include "base/exceptions.h"

namespace game {

base::TimeSpan CheckedMilliseconds(double milliseconds, std::string paramName) {
  constexpr int64_t kMaxMilliseconds = INT64_MAX / base::TimeSpan::TicksPerMillisecond;
  const std::optional<int64_t> whole = CheckedConvert<int64_t>(std::round(milliseconds));
  // The empty result is tested first, since both comparisons dereference it.
  if (!whole || *whole > kMaxMilliseconds || *whole < -kMaxMilliseconds) {
    throw base::ArgumentOutOfRangeException(std::move(paramName));
  }
  return base::TimeSpan::FromMilliseconds(*whole);
}

}  // namespace game
