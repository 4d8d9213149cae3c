#pragma once

// Opens the tooltip template "RewardChestTooltip" with its chest; while the tooltip service has
// opening paused, Open does nothing and the navigation stays New for a later Open.

#include <memory>
#include <utility>

#include "core/view_models/navigation/tooltip_navigation.h"
#include "core/view_models/navigation/view_config.h"
#include "game/view_models/common/reward_chest_tooltip_data.h"

namespace game {

class RewardChestTooltipNavigation final : public core::TooltipNavigation<RewardChestTooltipData> {
 public:
  RewardChestTooltipNavigation(RewardChestTooltipData data,
                               std::shared_ptr<core::IViewConfig> viewConfig)
      : TooltipNavigation("RewardChestTooltip", std::move(data), std::move(viewConfig)) {}

  void Open() override {
    if (TooltipService->IsPausedOpening()) return;
    TooltipNavigation::Open();
  }
};

}  // namespace game
