#pragma once

// The player's loyalty programs.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpLoyaltyProgramsWrapper : public UserGameplayWrapper {
 public:
  SpLoyaltyProgramsWrapper(IGameplayModel& model, int64_t userId,
                           std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // Called once the player's model is reachable through the composite model: on the first
  // sign-in of the day schedules the morning and evening loyalty pushes. The local notification
  // service does not exist yet, so there is nothing to schedule with.
  void OnCreated() {}
  // Adds the seconds to every stay-online program. The loyalty part carries no programs yet.
  virtual void TrackOnline(double /*seconds*/) {}
};

}  // namespace game
