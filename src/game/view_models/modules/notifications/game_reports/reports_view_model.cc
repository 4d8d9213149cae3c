/*
 * Shows popups for the player's new reports and then asks the server to remove every report in the
 * list. Subscribe ties the view model to the reports' change event, and Refresh walks the list,
 * using _shown to skip the reports already handled. The success callback of the removal takes the
 * ids out of _shown again.
 */
#include "game/view_models/modules/notifications/game_reports/reports_view_model.h"

#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/reports/commands/reports_cmds.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void ReportsViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber, Guard guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  if (const ReportsWrapperReadonly* reports = model->User().Reports()) {
    subscriber.Enable(reports->OnChanged);
  }
}

void ReportsViewModel::Refresh(Guard guard) {
  GameplayRefreshableViewModel::Refresh(guard);
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const ReportsWrapperReadonly* reports = model->User().Reports();
  if (!reports || !reports->Exist()) return;
  std::vector<int32_t> seen;
  bool anyNew = false;
  for (const auto& report : reports->All()) {
    if (!report) continue;
    // Collects ids shown earlier too, so a removal that failed is repeated. With 4 and 5 already
    // shown and 6 new, only 6 opens a popup, but the command carries 4, 5 and 6.
    seen.push_back(report->Id);
    if (_shown.count(report->Id) > 0) continue;
    anyNew = true;
    // A report of another type, or a prize claim without its info, opens nothing, yet it is still
    // marked as shown and removed.
    if (report->TypeId == ReportTypeId::IngredientsMovedToInbox) {
      _distributor.Distribute(guard,
                              std::make_shared<IngredientMoveReportNotification>(report->Id));
    } else if (report->TypeId == ReportTypeId::PrizeClaimed && report->PrizeClaimedInfo) {
      const PrizeClaimedReport& info = *report->PrizeClaimedInfo;
      // One claim may carry both a prize and a united prize; each opens its own popup, the plain
      // prize first.
      if (info.Prize) {
        _distributor.Distribute(
            guard, std::make_shared<PrizeClaimedReportNotification>(info.Prize, info.Result));
      }
      if (info.UnitedPrize) {
        // A united prize without a result is still shown, with a null result.
        const auto result = info.UnitedResult ? info.UnitedResult->AsSingle() : nullptr;
        _distributor.Distribute(guard, std::make_shared<PrizeClaimedReportNotification>(
                                           info.UnitedPrize->AsSingle(), result));
      }
    }
    // Marked only once its popups opened: a throwing popup leaves it to the next refresh.
    _shown.insert(report->Id);
  }
  // Without this return, a change event that arrives while the reports are still listed would send
  // the same removal again.
  if (!anyNew) return;
  auto removal = std::make_shared<RemoveReportsCmd>(seen);
  // Once the server has removed them, their ids may come again with new reports (the numbering
  // starts over when an update drops the emptied list), which are shown in turn.
  removal->IfOk([weak = WeakFrom(this), seen] {
    // The view model may be gone by the time the command succeeds. The ids come from the captured
    // copy, since the local list ends with this Refresh.
    if (auto self = weak.lock()) {
      for (const int32_t id : seen) self->_shown.erase(id);
    }
  });
  // Executed last, so the success callback is already attached however soon the command completes.
  removal->Execute();
}

}  // namespace game
