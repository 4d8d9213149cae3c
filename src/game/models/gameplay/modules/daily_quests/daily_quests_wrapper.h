#pragma once

// The player's daily quests.

#include <cstdint>
#include <memory>

#include "core/models/events/event.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class DailyQuestsWrapper : public UserGameplayWrapper {
 public:
  DailyQuestsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The quests changed.
  core::Event<IGameplayModelReadonly> OnChanged{"DailyQuestsWrapper.OnChanged"};
};

}  // namespace game
