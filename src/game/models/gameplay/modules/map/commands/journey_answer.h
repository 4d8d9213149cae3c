#pragma once

#include "base/date_time.h"

namespace game {

// Checks the times of a journey answer before they change anything: FormatException naming the
// member that the answer left out (its zero date).
void RequireJourneyTimes(base::DateTime departure, base::DateTime arrival);

}  // namespace game
