#pragma once

// The player's membership of an alliance, as the player's own record holds it.

#include <memory>
#include <utility>

#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpUserAllianceWrapper : public UserGameplayWrapper {
 public:
  SpUserAllianceWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // The player belongs to an alliance.
  bool InAlliance() const {
    const auto& record = GameData();
    return record && record->AllianceData && record->AllianceData->AllianceId.has_value();
  }
};

}  // namespace game
