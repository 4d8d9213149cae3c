#pragma once

// Opens the tooltip template "FactionAchievementTooltip" for one achievement of a faction; while
// the tooltip service has opening paused, Open does nothing and the navigation stays New for a
// later Open.

#include <memory>
#include <utility>

#include "core/view_models/navigation/tooltip_navigation.h"
#include "core/view_models/navigation/view_config.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_data.h"

namespace game {

class FactionAchievementTooltipNavigation final
    : public core::TooltipNavigation<FactionAchievementTooltipData> {
 public:
  FactionAchievementTooltipNavigation(FactionAchievementTooltipData data,
                                      std::shared_ptr<core::IViewConfig> viewConfig)
      : TooltipNavigation("FactionAchievementTooltip", std::move(data), std::move(viewConfig)) {}

  void Open() override {
    if (TooltipService->IsPausedOpening()) return;
    TooltipNavigation::Open();
  }
};

}  // namespace game
