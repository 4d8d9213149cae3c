/*
 * Passes one game event to the challenges, factions, daily quests, alliance missions and ratings,
 * in that order.
 */
#include "apps/local_server/event_tracking.h"

#include "apps/local_server/challenge_rules.h"
#include "apps/local_server/daily_quest_rules.h"
#include "apps/local_server/faction_rules.h"
#include "apps/local_server/mission_rules.h"
#include "apps/local_server/rating_rules.h"
#include "apps/local_server/static_set.h"

namespace local_server {

void TrackEvent(PlayerState& state, const TrackedEvent& event) {
  // The challenges and daily quests match a kill by its prototype, so they get this changed copy;
  // the others get the event as it came.
  TrackedEvent byPrototype = event;
  if (event.PrototypeId) byPrototype.TypeId = *event.PrototypeId;
  const auto& challenges = Rows().Challenges;
  TrackChallengeEvent(state, challenges ? &*challenges : nullptr, byPrototype);
  const auto& factions = Rows().Factions;
  TrackFactionEvent(state, factions ? &*factions : nullptr, event);
  // Without daily quest rows this step is skipped.
  if (const auto& quests = Rows().DailyQuests) TrackDailyQuestEvent(state, *quests, byPrototype);
  TrackAllianceMissionEvent(state, TheMissionRows(), event);
  TrackRatingEvent(state, event);
}

}  // namespace local_server
