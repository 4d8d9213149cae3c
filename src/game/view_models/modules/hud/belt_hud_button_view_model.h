#pragma once

// The belt button of the location HUD, a child of the HUD root made with it.
// Its members join it with its screens. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class BeltHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  BeltHudButtonViewModel() = default;

  VIEW_MODEL(BeltHudButtonViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
