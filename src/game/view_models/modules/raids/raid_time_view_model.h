#pragma once

// The raid countdown of the location HUD, a child of the HUD root made with it.
// Its members join it with its screens. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RaidTimeViewModel final : public GameplayRefreshableViewModel {
 public:
  RaidTimeViewModel() = default;

  VIEW_MODEL(RaidTimeViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
