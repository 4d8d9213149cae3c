#pragma once

// The ratings button of the map HUD. Its members join it with the ratings screens. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RatingsButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  RatingsButtonViewModel() = default;

  VIEW_MODEL(RatingsButtonViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
