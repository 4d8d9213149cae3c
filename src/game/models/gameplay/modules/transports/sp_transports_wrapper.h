#pragma once

// The signed-in player's transports, over the player's data.

#include <memory>

#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"

namespace game {

class SpTransportsWrapper final : public SpSharedWrapper<TransportsWrapper> {
 public:
  SpTransportsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}
};

}  // namespace game
