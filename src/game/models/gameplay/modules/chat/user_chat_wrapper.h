#pragma once

// The player's own chat state (the rooms of the model are ChatWrapper's).

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class UserChatWrapper : public UserGameplayWrapper {
 public:
  UserChatWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

}  // namespace game
