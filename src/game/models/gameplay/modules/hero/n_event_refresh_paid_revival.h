#pragma once

// The paid-revival refresh: at the refresh time the paid revivals counted return to zero.

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class NEventRefreshPaidRevival final : public NEventBase<IGameplayModel> {
 public:
  explicit NEventRefreshPaidRevival(base::DateTime time) : NEventBase(time) {}

 protected:
  // PaidRevivalsCount to 0 and no refresh time; no event is queued.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;
};

}  // namespace game
