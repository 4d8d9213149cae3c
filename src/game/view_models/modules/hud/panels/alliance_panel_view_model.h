#pragma once

// The alliance panel of the location and map HUDs. Its members join it with the HUD's screens.
// Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class AlliancePanelViewModel final : public GameplayRefreshableViewModel {
 public:
  AlliancePanelViewModel() = default;

  VIEW_MODEL(AlliancePanelViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
