#pragma once

// Switches the hero's automatic battle on or off. Nothing is checked.

#include "game/models/commands/preliminary_action.h"

namespace game {

class PreliminaryActionAutoBattleState final : public PreliminaryAction {
 public:
  explicit PreliminaryActionAutoBattleState(bool enabled) : _enabled(enabled) {}

  bool Enabled() const noexcept { return _enabled; }

  void Validate(const IGameplayModelReadonly& model) const override;
  // The hero's stored switch becomes Enabled; InvalidOperationException without a hero part.
  void Apply(IGameplayModel& model) override;
  // The "ab" part with the switch.
  PreliminaryActionDto ToDto() const override;

 private:
  const bool _enabled;
};

}  // namespace game
