#pragma once

// The raid targets panel of the world map's HUD, shown while it is enabled. Its rows join it
// with the raid screens. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RaidTargetsViewModel final : public GameplayRefreshableViewModel {
 public:
  RaidTargetsViewModel() = default;

  VIEW_MODEL(RaidTargetsViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
