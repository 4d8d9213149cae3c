/*
 * Both functions work on the numeric weekday, one stepping back to Sunday, the other forward.
 */
#include "game/models/common/extensions/date_time_extensions.h"

namespace game {

base::DateTime StartOfWeek(const base::DateTime& time) {
  const base::DateTime date = time.Date();
  const auto days = static_cast<int64_t>(date.DayOfWeek());
  return date - base::TimeSpan(days * base::TimeSpan::TicksPerDay);
}

int32_t DaysTo(base::DayOfWeek from, base::DayOfWeek to) {
  int32_t days = static_cast<int32_t>(to) - static_cast<int32_t>(from);
  // From Friday (5) to Monday (1) the difference is -4, and adding 7 gives 3.
  return days < 0 ? days + 7 : days;
}

}  // namespace game
