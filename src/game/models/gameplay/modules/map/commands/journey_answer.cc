/*
 * Refuses a journey answer whose time still equals the default date, checking departure first, so
 * with both absent only 'd' is named.
 */
#include "game/models/gameplay/modules/map/commands/journey_answer.h"

#include "base/exceptions.h"

namespace game {

void RequireJourneyTimes(base::DateTime departure, base::DateTime arrival) {
  if (departure == base::DateTime()) {
    throw base::FormatException("The answer of the journey has no departure time ('d').");
  }
  if (arrival == base::DateTime()) {
    throw base::FormatException("The answer of the journey has no arrival time ('a').");
  }
}

}  // namespace game
