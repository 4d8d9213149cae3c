#pragma once

// The rules of an iterative workstation's storage while the player is in a scene: nothing leaves
// it by a move, and it takes only its type's upgrade ingredients up to their counts (the units
// in every slot counted).

#include <cstdint>

#include "core/app/services.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;

class IterativeWorkstationMovementReactor final : public IMovementReactor {
 public:
  explicit IterativeWorkstationMovementReactor(IGameplayModel& model) : _model(model) {}

  // 110 "Cannot move from iterative workstation.", "Cannot put the item to workstation.", "Too
  // many ingredients supplied.".
  void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  void Moving(const MoveRoute& /*route*/, int32_t /*count*/) override {}
  void Moved(const MoveRoute& /*route*/, int32_t /*count*/) override {}

 private:
  IGameplayModel& _model;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
