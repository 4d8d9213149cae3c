#pragma once

// What readers of the model see of the player's account.

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/account/resources.h"

namespace game {

class IGameplayModelReadonly;

class ISpAccountWrapperReadonly {
 public:
  virtual ~ISpAccountWrapperReadonly() = default;

  // Queued after every change of the balance. Handlers subscribe through the read-only face,
  // hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"AccountWrapper.OnChanged"};

  // A copy of the balance: changing it leaves the balance as it is.
  virtual game::Resources Resources() const = 0;
  // Whether the balance holds at least `resources` of every currency.
  virtual bool HasEnough(const game::Resources& resources) const = 0;
  // HasEnough of the amount `set` builds (Resources::With).
  bool HasEnough(const game::Resources::Setter& set) const {
    return HasEnough(game::Resources::With(set));
  }
  // LogicException (Generic_NotEnoughResources) with both amounts as JSON unless HasEnough.
  virtual void EnsureHasEnough(const game::Resources& resources) const = 0;
  // EnsureHasEnough of the amount `set` builds (Resources::With).
  void EnsureHasEnough(const game::Resources::Setter& set) const {
    EnsureHasEnough(game::Resources::With(set));
  }
};

}  // namespace game
