#pragma once

// The timed event of an attack coming back: one attack more and, below the limit, the next
// restore counted from this event's time (a long absence is caught up one attack at a time), else
// the restore time cleared. No undo.

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class NEventAttacksLeftRestored final : public NEventBase<IGameplayModel> {
 public:
  explicit NEventAttacksLeftRestored(base::DateTime time) : NEventBase(time) {}

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;
};

}  // namespace game
