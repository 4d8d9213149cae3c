#pragma once

// The rule of the transports' container: a storage of it moves items only while its transport
// (the one whose storage it is, or whose storage holds the horse bag owning it) is within the
// player's reach.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"

namespace game {

class IGameplayModel;
struct Transport;

class TransportMovementReactor final : public IMovementReactor {
 public:
  explicit TransportMovementReactor(IGameplayModel& model) : _model(model) {}

  // Code 0 "Cannot move item: transport was not found." / "Cannot move item: transport cannot be
  // reached." for either end in the transports' container.
  void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  void Moving(const MoveRoute& /*route*/, int32_t /*count*/) override {}
  void Moved(const MoveRoute& /*route*/, int32_t /*count*/) override {}

  // The first transport, in list order, whose storage is the storage or holds a backpack item
  // linking it; null when none does.
  std::shared_ptr<::game::Transport> Transport(int32_t storageId) const;

 private:
  void EnsureReachable(int32_t storageId) const;

  IGameplayModel& _model;
};

}  // namespace game
