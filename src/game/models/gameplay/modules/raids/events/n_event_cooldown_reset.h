#pragma once

// The timed event of a raid cooldown running out: the user may be raided again. No undo.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class NEventCooldownReset final : public NEventBase<IGameplayModel> {
 public:
  NEventCooldownReset(base::DateTime time, int64_t userId) : NEventBase(time), _userId(userId) {}

  int64_t UserId() const noexcept { return _userId; }

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const int64_t _userId;
};

}  // namespace game
