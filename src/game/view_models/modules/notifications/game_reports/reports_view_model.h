#pragma once

// The HUD's reports (its member "Reports"): whenever the player's reports change, shows a popup
// for each report and asks the server to remove the reports seen. A report is shown once per
// run: when the removal fails the reports come back, and they are sent again with the next
// removal that a new report causes, without a second showing; once a removal has succeeded, a
// new report under one of its ids is shown. Main thread only.

#include <cstdint>
#include <memory>
#include <set>

#include "core/models/guards/guard.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/notifications/game_reports/game_reports_distributor.h"

namespace game {

class ReportsViewModel final : public GameplayRefreshableViewModel {
 public:
  using Guard = core::GuardRef<IGameplayModelReadonly>;

  ReportsViewModel() = default;

  VIEW_MODEL(ReportsViewModel, GameplayRefreshableViewModel)

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber, Guard guard) override;
  void Refresh(Guard guard) override;

 private:
  GameReportsDistributor _distributor;
  // The reports shown in this run and not yet removed by the server.
  std::set<int32_t> _shown;
};

}  // namespace game
