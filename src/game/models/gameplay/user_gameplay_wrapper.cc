/*
 * Initialises the base wrapper first and then pulls the optional settings through ServiceHandle(),
 * before the user id and the data record are stored.
 */
#include "game/models/gameplay/user_gameplay_wrapper.h"

#include <utility>

#include "game/models/gameplay/server_settings_service.h"

namespace game {

UserGameplayWrapper::UserGameplayWrapper(IGameplayModel& model, int64_t userId,
                                         std::shared_ptr<UserGameData> gameData)
    : GameplayWrapper(model),
      Settings(ServiceHandle(), /*required=*/false),
      _userId(userId),
      _gameData(std::move(gameData)) {}

}  // namespace game
