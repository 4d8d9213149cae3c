#pragma once

// The timed event of a journey's arrival: the hero (and the transport travelling along) stands at
// the destination, the destination's requirements apply, and a PvE departure without an expiry
// is removed.

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class SpSceneWrapper;

class NEventUserArrived final : public NEventBase<IGameplayModel> {
 public:
  // `destination` is the player's scene wrapper, which outlives the normalization call that owns
  // this event.
  NEventUserArrived(base::DateTime time, SpSceneWrapper& destination)
      : NEventBase(time), _destination(destination) {}

  SpSceneWrapper& Destination() const noexcept { return _destination; }

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  SpSceneWrapper& _destination;
};

}  // namespace game
