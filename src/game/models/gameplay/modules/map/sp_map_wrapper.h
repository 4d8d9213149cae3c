#pragma once

// The signed-in player's map state: where the hero is and the energy pool it shares with its
// transports. The read-only face holds the state, the writable one edits it.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpMapWrapperReadonly : public UserGameplayWrapper {
 public:
  // The map state changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpMapWrapper.OnChanged"};

 protected:
  SpMapWrapperReadonly(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class SpMapWrapper final : public SpMapWrapperReadonly {
 public:
  SpMapWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : SpMapWrapperReadonly(model, userId, std::move(gameData)) {}
};

}  // namespace game
