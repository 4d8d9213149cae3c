#pragma once

// The rows of one activity's top in one period: the top's first places ("Rating.GetTop") and,
// when the player is not among them, the player's own place ("Rating.GetUserRatingsWithPosition").

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/view_models/modules/ratings/rating_loader.h"

namespace game {

struct UserNote;

class RatingLoaderTop final : public IRatingLoader {
 public:
  static constexpr int32_t LoadItemsCount = 30;

  RatingLoaderTop(RatingType ratingType, RatingPeriod period)
      : _period(period), _ratingType(ratingType), _load(std::make_shared<LoadState>()) {}

  void Load(int64_t currrentUserId, std::function<void()> onLoaded) override;
  std::vector<RatingItemSettableData> GetRatingsItems(
      const core::GuardRef<IGameplayModelReadonly>& guard, const IStaticDataService& staticData,
      base::DateTime curTime, int32_t count) const override;

  // The first places in a row that the note's places of the activity end with; 0 without them.
  static int32_t FirstPlacesInRow(const UserNote* note, RatingType ratingType);

 private:
  // One load's commands under way; a later load makes a new one, so an earlier load's
  // completions count nothing of it.
  struct LoadState {
    int32_t commandsInProgress = 0;
    std::function<void()> onLoaded;
  };

  void Run(const std::shared_ptr<LoadState>& load, auto& cmd);

  RatingPeriod _period;
  RatingType _ratingType;
  std::shared_ptr<LoadState> _load;
};

}  // namespace game
