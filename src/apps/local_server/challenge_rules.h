#pragma once

// The local server's rules of the challenge commands, judged on the player's challenges and the
// static challenge rows: "Challenges.GetChallengeReward" and "Challenges.RerollChallenge".

#include <string_view>

#include "apps/local_server/challenge_records.h"
#include "apps/local_server/event_tracking.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

// Completion as the player's client judges it: a daily goal decides when set, else the first of
// build, craft, kill and visit; a list goal is complete when every entry is (an empty list is).
// None when no goal decides.
std::optional<bool> IsChallengeCompleted(const ChallengeRecord& challenge);

bool IsChallengeCommand(std::string_view serverMethod);

// Claim: the challenge held, its reward not taken, its daily, build, craft or kill goal
// completed; its reward's points given (its crystals only without points), the challenge removed (a
// daily one counts on the other daily challenges' complete goals) and the same type handed out
// again with a fresh id and no progress (none for a daily one). Reroll: the challenge held, not
// daily, not completed, and the rerolls below the day's maximum; the next type of its category (row
// order, a ring) in its place with a fresh id and no progress, the reroll counted. Refusals are
// code 0, with the client's messages; a player or a static data without challenges is refused too.
//
// Chest: the current chest of the pool IsInitialMode picks, the player's points at least its
// requirement; its reward chest (its own, or its tier's at the hero's level) rolled with `draws`
// and given ("p", with an empty claim result "r"), the points spent and the next chest current
// (after the pool's last one the first regular chest). Card: the card held, not opened, the
// first ever or after an opened card (a ring), its time reached; opened with the opening reward,
// the pool's next card in place of the card before it ("c", numbered from NextId; none for the
// first ever) and the card after it available 30 s from `now` ("t").
CommandAnswer ApplyChallengeCommand(PlayerState& state, const ChallengeRows* rows,
                                    ServerDraws& draws, std::string_view serverMethod,
                                    const RawJson& input, int64_t now);

// Advances the goals that count the event as the client's tracking does: the player's challenges
// and those of the opened cards that are not completed (a kill by the entry's weapon when it
// names one, a craft by the item's exact type); a card's challenge completed by it pays its
// reward at once and counts as a completed daily challenge.
void TrackChallengeEvent(PlayerState& state, const ChallengeRows* rows, const TrackedEvent& event);

// A new player's challenges, cards and chest position from the static rows (type ids of the
// served data); none without rows. Cards and challenges numbered from 1, card 1 first.
std::optional<ChallengesSection> NewPlayerChallenges(const ChallengeRows* rows);

// A challenge of the type with no progress and no id: its goal from the type's template.
ChallengeRecord ChallengeOfType(const ChallengeTypeRow& type);

}  // namespace local_server
