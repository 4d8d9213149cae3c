#pragma once

// The alliance missions of the game server: the world's alliances start and finish their
// missions by the timetable of the missions' rows, the player's own records follow the player's
// alliance, the events the server applies add the player's points by the same tables as the
// client's, and the three "AllianceMissions.*" user commands claim what they reached.

#include <cstdint>
#include <string_view>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "apps/local_server/social_records.h"

namespace local_server {

struct CommandAnswer;
struct PlayerState;
struct TrackedEvent;

// The missions' rows of the served static set; none without them.
const AllianceMissionsRows* TheMissionRows();

// The alliance's missions moved to `now` by the timetable: a mission whose end passed is
// finished, and the running mission slot gets its mission (the first type of its category,
// ending with the slot) when it has none. True when anything changed.
bool MoveAllianceMissions(AllianceMissionsRecord& missions, const AllianceMissionsRows* rows,
                          int64_t now);

// At each of the player's requests: the missions of the alliance the player leads or is a
// member of moved to `now` (its revision raised when they changed), then the player's records in
// step with them: one record per mission (made with no points), finished with it, the alliance's
// points of the player taken from the player's record and its total the sum of its members'. A
// record of a mission the alliance no longer keeps goes; when it was finished with a reward the
// player reached (the type's threshold and its lowest step) and never took, that prize is owed
// among the player's missed rewards.
// Alliances without the player are left alone. True when the player's records changed.
bool SettleAllianceMissions(std::vector<AllianceRecord>& alliances,
                            const AllianceMissionsRows* rows, int64_t accountId, PlayerState& state,
                            int64_t now);

// The player's running missions of the event's kind gain its points: crafted items (crafting
// missions), collected or mined objects (mining missions), kills (PvE missions), experience
// (experience missions, times the multiplier); points and totals saturate.
void TrackAllianceMissionEvent(PlayerState& state, const AllianceMissionsRows* rows,
                               const TrackedEvent& event);

// "AllianceMissions.ClaimReward", "AllianceMissions.WatchOutro" and
// "AllianceMissions.ClaimMissedRewards".
bool IsAllianceMissionCommand(std::string_view method);
// The client's checks, refused with their messages (code 0): a claim of a mission the player
// has no record of, not finished, claimed, below the type's threshold or the lowest step; it
// gives every step the alliance's total reached and answers the prize. The outro of a mission
// not finished or already shown. Missed rewards when there are none; each is given, then the
// list is emptied.
CommandAnswer ApplyAllianceMissionCommand(PlayerState& state, const AllianceMissionsRows* rows,
                                          std::string_view method, const RawJson& input,
                                          int64_t now);

}  // namespace local_server
