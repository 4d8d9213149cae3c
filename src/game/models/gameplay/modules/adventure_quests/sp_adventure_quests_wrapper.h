#pragma once

// The player's adventure quests.

#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpAdventureQuestsWrapper : public UserGameplayWrapper {
 public:
  SpAdventureQuestsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // Called once the player's model is reachable through the composite model: schedules or
  // cancels the expire-soon pushes of faction quests. The local notification service does not
  // exist yet, so there is nothing to schedule with.
  void OnCreated() {}

  // The quests changed.
  core::Event<IGameplayModelReadonly> OnChanged{"SpAdventureQuestsWrapper.OnChanged"};
};

}  // namespace game
