#pragma once

// The player's crafting orders: the read-only face holds the state and the queries, the writable
// one edits them.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class CraftingWrapperReadonly : public UserGameplayWrapper {
 public:
  // The orders changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"CraftingWrapper.OnChanged"};

 protected:
  CraftingWrapperReadonly(IGameplayModel& model, int64_t userId,
                          std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class CraftingWrapper final : public CraftingWrapperReadonly {
 public:
  CraftingWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : CraftingWrapperReadonly(model, userId, std::move(gameData)) {}
};

}  // namespace game
