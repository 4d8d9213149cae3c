#pragma once

// The rules of a PvP chest item anywhere: an expired chest never moves; a chest never goes into
// a storage chest, a treasure or a corpse; on a transport it lies only in a HorsePvpChest slot;
// and it comes off a transport only while the hero carries fewer chests than the raids' limit.

#include <cstdint>

#include "core/app/services.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;

class PvpChestMovementReactor final : public IMovementReactor {
 public:
  explicit PvpChestMovementReactor(IGameplayModel& model) : _model(model) {}

  // 117 for an expired chest, 115 for a forbidden target, 116 at the carried-chest limit.
  void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  void Moving(const MoveRoute& /*route*/, int32_t /*count*/) override {}
  void Moved(const MoveRoute& /*route*/, int32_t /*count*/) override {}

 private:
  // The PvP chests (items, not units) in the hero's pockets and equipped backpack.
  int32_t CarriedChests() const;

  IGameplayModel& _model;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
