#pragma once

// The timed event of a pending ad reward expiring: the reward leaves the player's list. It raises
// no event of its own.

#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct AdsReward;

class NEventAdsRewardExpired final : public NEventBase<IGameplayModel> {
 public:
  NEventAdsRewardExpired(base::DateTime time, std::shared_ptr<AdsReward> reward)
      : NEventBase(time), _reward(std::move(reward)) {}

  const std::shared_ptr<AdsReward>& Expired() const noexcept { return _reward; }

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<AdsReward> _reward;
};

}  // namespace game
