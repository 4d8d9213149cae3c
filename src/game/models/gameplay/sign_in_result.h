#pragma once

// The parts of the sign-in reply that build the signed-in player's model; it lives beside the
// player's record it carries. Sign-in adds the other members of both records.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/record.h"

namespace game {

// The player as the sign-in reply gives it.
struct UserDto {
  int64_t UserId = 0;
  std::shared_ptr<UserGameData> GameData;

  JSON_RECORD(UserDto, JF(UserId, "i"), JF(GameData, "g"));
};

struct SignInResult {
  int32_t SegmentId = 0;  // the player's segment on the cluster
  UserDto User;
  std::optional<game::NewsData> NewsData;

  JSON_RECORD(SignInResult, JF(SegmentId, "i"), JF(User, "u"), JF(NewsData, "x"));
};

}  // namespace game
