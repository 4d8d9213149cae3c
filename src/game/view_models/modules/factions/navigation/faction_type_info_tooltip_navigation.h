#pragma once

// Opens the tooltip template "FactionTypeInfoTooltip" for a faction and its ranks; while the
// tooltip service has opening paused, Open does nothing and the navigation stays New for a later
// Open.

#include <memory>
#include <utility>

#include "core/view_models/navigation/tooltip_navigation.h"
#include "core/view_models/navigation/view_config.h"
#include "game/view_models/modules/factions/navigation/faction_type_info_tooltip_data.h"

namespace game {

class FactionTypeInfoTooltipNavigation final
    : public core::TooltipNavigation<FactionTypeInfoTooltipData> {
 public:
  FactionTypeInfoTooltipNavigation(FactionTypeInfoTooltipData data,
                                   std::shared_ptr<core::IViewConfig> viewConfig)
      : TooltipNavigation("FactionTypeInfoTooltip", std::move(data), std::move(viewConfig)) {}

  void Open() override {
    if (TooltipService->IsPausedOpening()) return;
    TooltipNavigation::Open();
  }
};

}  // namespace game
