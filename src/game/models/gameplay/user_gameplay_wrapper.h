#pragma once

// The base of the signed-in player's module wrappers: the user id, the player's data record and
// the server settings (an optional pull).

#include <cstdint>
#include <memory>
#include <utility>

#include "core/app/services.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

class ServerSettingsService;

class UserGameplayWrapper : public GameplayWrapper<IGameplayModel> {
 public:
  int64_t UserId() const noexcept { return _userId; }
  // The player's data record; absent for a wrapper built without one.
  const std::shared_ptr<UserGameData>& GameData() const noexcept { return _gameData; }
  // The signed-in player's model (the model's User), and the same object as a UserWrapper.
  SpUserWrapper& User() const { return Model().User(); }
  UserWrapper& SharedUser() const { return Model().User(); }

 protected:
  UserGameplayWrapper(IGameplayModel& model, int64_t userId,
                      std::shared_ptr<UserGameData> gameData);
  // For the modules built without the user id: UserId() is then 0.
  UserGameplayWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, 0, std::move(gameData)) {}

  core::Dep<ServerSettingsService> Settings;  // pulled by the constructor

 private:
  const int64_t _userId;
  const std::shared_ptr<UserGameData> _gameData;
};

}  // namespace game
