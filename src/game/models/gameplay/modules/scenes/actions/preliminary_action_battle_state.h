#pragma once

// A mob of the current scene enters or leaves battle with the hero: it starts or stops watching
// the hero.

#include <cstdint>

#include "game/models/commands/preliminary_action.h"

namespace game {

class PreliminaryActionBattleState final : public PreliminaryAction {
 public:
  PreliminaryActionBattleState(int32_t mobId, bool isEnter) : _mobId(mobId), _isEnter(isEnter) {}

  int32_t MobId() const noexcept { return _mobId; }
  bool IsEnter() const noexcept { return _isEnter; }

  // In order: the current scene (code 0), the object (171), a mob (code 0 "Cannot process battle
  // state: owner is not mob."), not dying (168 "Cannot process battle state: owner is dying.").
  void Validate(const IGameplayModelReadonly& model) const override;
  // The mob joins or leaves the hero's watchers; the hero's OnChanged is queued.
  void Apply(IGameplayModel& model) override;
  // The "b" part with the mob and the direction.
  PreliminaryActionDto ToDto() const override;

 private:
  const int32_t _mobId;
  const bool _isEnter;
};

}  // namespace game
