#pragma once

// Week arithmetic of the model (weekdays numbered Sunday 0 to Saturday 6).

#include <cstdint>

#include "base/date_time.h"

namespace game {

// The Sunday on or before the time's date, at 00:00, of the same kind; a Sunday gives its own
// midnight. Before the first Sunday of year 1 there is none: ArgumentOutOfRangeException.
base::DateTime StartOfWeek(const base::DateTime& time);

// The days forward from weekday `from` to weekday `to`: 0 to 6.
int32_t DaysTo(base::DayOfWeek from, base::DayOfWeek to);

}  // namespace game
