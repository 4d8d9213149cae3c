#pragma once

// The data context of the in-game HUD, the overlay over the current location and the world map.
// The HUD view makes one at its first enabling and enables and disables it with itself; its
// children, enabled and disabled with it, are bound under their member names: "Notifications"
// (the in-game toasts and top banners), "BuildHudViewModel" (the panel of build mode),
// "RecipeStatus" (the recipe-upgrade badge) and "Reports" (the popups of the player's reports).
// Main thread only.

#include <memory>

#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/build/build_hud_view_model.h"
#include "game/view_models/modules/crafting/recipe_upgrade_indicator_view_model.h"
#include "game/view_models/modules/notifications/game/notifications_view_model.h"
#include "game/view_models/modules/notifications/game_reports/reports_view_model.h"

namespace game {

class HudViewModel final : public RootGameplayRefreshableViewModel {
 public:
  HudViewModel() = default;

  std::shared_ptr<NotificationsViewModel> Notifications =
      std::make_shared<NotificationsViewModel>();
  std::shared_ptr<game::BuildHudViewModel> BuildHudViewModel =
      std::make_shared<game::BuildHudViewModel>();
  std::shared_ptr<RecipeUpgradeIndicatorViewModel> RecipeStatus =
      std::make_shared<RecipeUpgradeIndicatorViewModel>();
  std::shared_ptr<ReportsViewModel> Reports = std::make_shared<ReportsViewModel>();

  VIEW_MODEL(HudViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Notifications),
             VM_FIELD(BuildHudViewModel), VM_FIELD(RecipeStatus), VM_FIELD(Reports))
};

}  // namespace game
