#pragma once

// The local server's rules of the factions, judged on the player's factions and the static
// faction rows: the new player's factions and the claims "Factions.ClaimAchievementReward" and
// "Factions.ClaimProgressReward".

#include <cstdint>
#include <optional>
#include <string_view>

#include "apps/local_server/event_tracking.h"
#include "apps/local_server/faction_records.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

// The three factions at their initial titles with the achievements of their rows, the next event
// due at `eventAt`, the revision at the start of the initial pool and no notes; none without
// rows.
std::optional<FactionsSection> NewPlayerFactions(const FactionRows* rows, int64_t eventAt);

// Raises the achievements a kill, a medal use or a note read counts, as the client's tracking
// does: those below their last level whose current level names the type; the counter capped at
// the last level's count.
void TrackFactionEvent(PlayerState& state, const FactionRows* rows, const TrackedEvent& event);

// A reputation medal of `faction` handed in by an item use of `count` medals, as the client's
// medal applier does: the faction held and its row with steps, else refused (code 0, the client's
// messages) before anything changes. The medal's `points`, raised by the player's reputation
// effect, count once whatever the count: the reputation goes up to the last step's points (its
// whole points kept), the title and stars follow the step reached, the excess goes to the hero's
// experience, and the medals achievements count the `count` medals of `itemTypeId`.
void UseReputationMedal(PlayerState& state, const FactionRows* rows, int32_t itemTypeId,
                        int32_t faction, int32_t points, int32_t count);

// A note item of `itemTypeId` read, of the note kind `noteType`, as the client's notes wrapper
// reads it: the kind's row, the player's factions and generator, else refused (code 0) before
// anything changes. One note of the kind not known yet is drawn with the player's generator
// (`Next(0, missing)` over the missing indices in ascending order) and made known, and the notes
// achievements count the read; with every note known nothing is drawn or counted. The kind's
// entry is made at its first read.
void ReadFactionNote(PlayerState& state, const FactionRows* rows, int32_t itemTypeId,
                     int32_t noteType);

bool IsFactionCommand(std::string_view serverMethod);

// Achievement ({"t": type}): the type's faction held, the achievement not at its max claimed
// level and its counter at the next level's count; every reached level claimed and their rewards
// given as one prize ("p"). Progress ({"f": faction, "t": title, "s": stars}): the title and
// stars held and a reached step unclaimed; the run of reached steps up to the claimed one
// claimed, each step's rewards given as a prize ("i": [{"p", "r"}]). Refusals are code 0 with the
// client's messages.
CommandAnswer ApplyFactionCommand(PlayerState& state, const FactionRows* rows,
                                  std::string_view serverMethod, const RawJson& input, int64_t now);

}  // namespace local_server
