#pragma once

// The local server's rules of the challenge commands, judged on the player's challenges and the
// static challenge rows: "Challenges.GetChallengeReward" and "Challenges.RerollChallenge".

#include <string_view>

#include "apps/local_server/challenge_records.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

// Completion as the player's client judges it: a daily goal decides when set, else the first of
// build, craft, kill and visit; a list goal is complete when every entry is (an empty list is).
// None when no goal decides.
std::optional<bool> IsChallengeCompleted(const ChallengeRecord& challenge);

bool IsChallengeCommand(std::string_view serverMethod);

// Claim: the challenge held, its reward not taken, its daily, build, craft or kill goal
// completed; its reward's points and crystals given, the challenge removed (a daily one counts
// on the other daily challenges' complete goals) and the same type handed out again with a
// fresh id and no progress (none for a daily one). Reroll: the challenge held, not daily, not
// completed, and the rerolls below the day's maximum; the same type in its place with a fresh id
// and no progress, the reroll counted. Refusals are code 0, with the client's messages; a player
// or a static data without challenges is refused too.
CommandAnswer ApplyChallengeCommand(PlayerState& state, const ChallengeRows* rows,
                                    std::string_view serverMethod, const RawJson& input);

}  // namespace local_server
