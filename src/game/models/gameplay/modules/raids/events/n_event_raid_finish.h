#pragma once

// The timed event of the player's own raid ending by time: FinishRaid at the event's time. Offered
// only while the hero lives. No undo.

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class NEventRaidFinish final : public NEventBase<IGameplayModel> {
 public:
  explicit NEventRaidFinish(base::DateTime time) : NEventBase(time) {}

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;
};

}  // namespace game
