#pragma once

// The player's ban, a part of the player's model; built over the record alone.

#include <memory>
#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

class SpBanWrapper : public GameplayWrapper<IGameplayModel> {
 public:
  SpBanWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : GameplayWrapper(model), _gameData(std::move(gameData)) {}

  // The player's data record; absent for a wrapper built without one.
  const std::shared_ptr<UserGameData>& GameData() const noexcept { return _gameData; }

 private:
  const std::shared_ptr<UserGameData> _gameData;
};

}  // namespace game
