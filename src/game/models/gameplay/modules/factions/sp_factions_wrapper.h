#pragma once

// The player's factions.

#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpFactionsWrapper : public UserGameplayWrapper {
 public:
  SpFactionsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // Called once the player's model is reachable through the composite model: schedules the
  // new-faction-event push at the next event time. The local notification service does not exist
  // yet, so there is nothing to schedule with.
  void OnCreated() {}

  // The factions changed.
  core::Event<IGameplayModelReadonly> OnChanged{"SpFactionsWrapper.OnChanged"};
};

}  // namespace game
