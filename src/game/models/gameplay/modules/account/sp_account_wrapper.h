#pragma once

// The player's account: the balance of the two currencies, and the only place it changes.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpAccountWrapper : public UserGameplayWrapper, public virtual ISpAccountWrapperReadonly {
 public:
  SpAccountWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // The record's account part, read at every use (a merge may replace it);
  // InvalidOperationException when the record or the part is absent.
  UserAccountData& Data() const;

  using ISpAccountWrapperReadonly::EnsureHasEnough;
  using ISpAccountWrapperReadonly::HasEnough;

  game::Resources Resources() const override;
  bool HasEnough(const game::Resources& resources) const override;
  void EnsureHasEnough(const game::Resources& resources) const override;

  // Adds `resources` to the balance and queues OnChanged. The undo takes the same amount from the
  // balance held then and queues OnChanged again.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(const game::Resources& resources);
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(const game::Resources::Setter& set) {
    return Add(game::Resources::With(set));
  }
  // Takes `resources` from the balance without checking it (a command ensures it has enough
  // first) and queues OnChanged. The undo gives the same amount back to the balance held then
  // and queues OnChanged again.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Subtract(const game::Resources& resources);
  [[nodiscard]] UndoStatePtr<IGameplayModel> Subtract(const game::Resources::Setter& set) {
    return Subtract(game::Resources::With(set));
  }
};

}  // namespace game
