#include "apps/local_server/event_tracking.h"

#include "apps/local_server/challenge_rules.h"
#include "apps/local_server/faction_rules.h"
#include "apps/local_server/mission_rules.h"
#include "apps/local_server/static_set.h"

namespace local_server {

void TrackEvent(PlayerState& state, const TrackedEvent& event) {
  const auto& challenges = Rows().Challenges;
  TrackChallengeEvent(state, challenges ? &*challenges : nullptr, event);
  const auto& factions = Rows().Factions;
  TrackFactionEvent(state, factions ? &*factions : nullptr, event);
  TrackAllianceMissionEvent(state, TheMissionRows(), event);
}

}  // namespace local_server
