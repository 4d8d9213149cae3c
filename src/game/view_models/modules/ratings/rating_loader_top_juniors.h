#pragma once

// The rows of every activity's junior top in one period ("Rating.GetTopJuniors").

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/view_models/modules/ratings/rating_loader.h"

namespace game {

class RatingLoaderTopJuniors final : public IRatingLoader {
 public:
  explicit RatingLoaderTopJuniors(RatingPeriod period) : _period(period) {}

  void Load(int64_t currrentUserId, std::function<void()> onLoaded) override;
  std::vector<RatingItemSettableData> GetRatingsItems(
      const core::GuardRef<IGameplayModelReadonly>& guard, const IStaticDataService& staticData,
      base::DateTime curTime, int32_t count) const override;

 private:
  RatingPeriod _period;
  // The latest load's action; an earlier load's success finds it replaced.
  std::shared_ptr<std::function<void()>> _onLoaded;
};

}  // namespace game
