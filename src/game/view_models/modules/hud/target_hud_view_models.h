#pragma once

// The panels of the location HUD that show the object the hero fights: the attack target (a mob
// or a trap) and the building under attack. Children of the HUD root made with it. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class AttackTargetHudViewModel final : public GameplayRefreshableViewModel {
 public:
  AttackTargetHudViewModel() = default;

  VIEW_MODEL(AttackTargetHudViewModel, GameplayRefreshableViewModel)
};

class BuildingTargetHudViewModel final : public GameplayRefreshableViewModel {
 public:
  BuildingTargetHudViewModel() = default;

  VIEW_MODEL(BuildingTargetHudViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
