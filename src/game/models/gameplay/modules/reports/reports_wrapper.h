#pragma once

// The player's reports: the read-only face holds the state, the writable one edits it.

#include <cstdint>
#include <memory>

#include "core/models/events/event.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ReportsWrapperReadonly : public UserGameplayWrapper {
 public:
  // The reports changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"ReportsWrapper.OnChanged"};

 protected:
  ReportsWrapperReadonly(IGameplayModel& model, int64_t userId,
                         std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class ReportsWrapper : public ReportsWrapperReadonly {
 public:
  ReportsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : ReportsWrapperReadonly(model, userId, std::move(gameData)) {}
};

}  // namespace game
