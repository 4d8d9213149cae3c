#pragma once

// The timed event of an event destination that expires before the hero arrives: the journey ends
// and the hero (and the transport travelling along) stands at the departure again.

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class NEventStopMoving final : public NEventBase<IGameplayModel> {
 public:
  explicit NEventStopMoving(base::DateTime time) : NEventBase(time) {}

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;
};

}  // namespace game
