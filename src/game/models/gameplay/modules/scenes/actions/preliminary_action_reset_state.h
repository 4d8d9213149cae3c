#pragma once

// The player's object in the current scene goes back to idle with nothing scheduled.

#include "game/models/commands/preliminary_action.h"

namespace game {

class PreliminaryActionResetState final : public PreliminaryAction {
 public:
  PreliminaryActionResetState() = default;

  // LogicException Generic_ObjectNotFound (1) "Current scene not found" without a current scene,
  // "Player not found" without the player's object in it.
  void Validate(const IGameplayModelReadonly& model) const override;
  // Nothing, no next state; OnObjectChanged with the player's object is queued.
  void Apply(IGameplayModel& model) override;
  // The "o" part, an empty record.
  PreliminaryActionDto ToDto() const override;
};

}  // namespace game
