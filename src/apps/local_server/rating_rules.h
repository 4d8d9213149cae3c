#pragma once

// The ratings as the game servers keep them: the points of the world's players in the seven
// rating types (the other players' from a table, the player's own 0 until the server counts
// them), ranked by points, then by user id, with places from 0. The same points stand for every
// period.

#include <cstdint>
#include <string>
#include <string_view>

namespace local_server {

struct World;

bool IsRatingMethod(std::string_view serverMethod);
// Answers "Rating.GetTop", "Rating.FindUser", "Rating.GetTopJuniors" or
// "Rating.GetUserRatingsWithPosition" with its input, with the notes of the listed players the
// world has records of; a request that cannot be read is a RuleFault.
std::string ApplyRatingMethod(const World& world, std::string_view serverMethod,
                              const std::string& input);

// The sign-in reply's "z": the ratings of the account's player with their places.
std::string OwnRatingsJson(const World& world, int64_t accountId);
// The sign-in reply's "rr": the first place's holder of each rating type, since `now`.
std::string RecordHoldersJson(const World& world, int64_t now);

}  // namespace local_server
