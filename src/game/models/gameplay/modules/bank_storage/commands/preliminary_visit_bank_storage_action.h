#pragma once

// The bank storage's tab visited: applying it marks the storage visited and queues its change.
// It checks nothing; on the wire it is an empty "vb" record.

#include "game/models/commands/preliminary_action.h"

namespace game {

class PreliminaryVisitBankStorageAction final : public PreliminaryAction {
 public:
  void Validate(const IGameplayModelReadonly& model) const override;
  void Apply(IGameplayModel& model) override;
  PreliminaryActionDto ToDto() const override;
};

}  // namespace game
