#pragma once

// The factions button of the location and map HUDs. Its members join it with the HUD's screens.
// Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class FactionsHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  FactionsHudButtonViewModel() = default;

  VIEW_MODEL(FactionsHudButtonViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
