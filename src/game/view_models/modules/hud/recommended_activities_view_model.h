#pragma once

// The recommended challenge of the location HUD, a child of the HUD root made with it.
// Its members join it with its screens. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RecommendedActivitiesViewModel final : public GameplayRefreshableViewModel {
 public:
  RecommendedActivitiesViewModel() = default;

  VIEW_MODEL(RecommendedActivitiesViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
