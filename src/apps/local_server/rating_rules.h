#pragma once

// The ratings as the game servers keep them: the points of the world's players in the seven
// rating types (the other players' from a table, the player's own as the server counts them),
// ranked by points, then by user id, with places from 0. This week's points stand for all time
// too; last week's tops are fixed at the world's first sign-in.

#include <cstdint>
#include <string>
#include <string_view>

namespace local_server {

struct World;
struct PlayerState;
struct TrackedEvent;

bool IsRatingMethod(std::string_view serverMethod);
// Answers "Rating.GetTop", "Rating.FindUser", "Rating.GetTopJuniors" or
// "Rating.GetUserRatingsWithPosition" with its input, with the notes of the listed players the
// world has records of; a request that cannot be read is a RuleFault.
std::string ApplyRatingMethod(const World& world, std::string_view serverMethod,
                              const std::string& input);

// The sign-in reply's "z": the ratings of the account's player with their places.
std::string OwnRatingsJson(const World& world, int64_t accountId);
// The sign-in reply's "rr": the holder of wood's first-place record, Birch, three days before
// last week's ratings were fixed; none before.
std::string RecordHoldersJson(const World& world);

// Fixes last week's tops at the world's first sign-in (a later one changes nothing): in wood
// Birch first, Ash second and Cedar third, Cedar the junior top's, with those places in their
// notes dated a day before `now`.
void FixLastWeekRatings(World& world, int64_t now);

// Counts the player's own points of this week: a pine log collected is a wood point, a stone a
// stone point.
void TrackRatingEvent(PlayerState& state, const TrackedEvent& event);

}  // namespace local_server
