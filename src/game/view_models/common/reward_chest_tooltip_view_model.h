#pragma once

// The view model of the reward chest tooltip window.

#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/common/reward_chest_tooltip_navigation.h"

namespace game {

class RewardChestTooltipViewModel final
    : public core::WindowSimpleViewModel<RewardChestTooltipNavigation> {
 public:
  VIEW_MODEL(RewardChestTooltipViewModel, core::WindowSimpleViewModel<RewardChestTooltipNavigation>)
};

}  // namespace game
