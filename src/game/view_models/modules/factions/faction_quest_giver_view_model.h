#pragma once

// The faction quest giver's panel of the location HUD, a child of the HUD root made with it.
// Its members join it with its screens. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class FactionQuestGiverViewModel final : public GameplayRefreshableViewModel {
 public:
  FactionQuestGiverViewModel() = default;

  VIEW_MODEL(FactionQuestGiverViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
