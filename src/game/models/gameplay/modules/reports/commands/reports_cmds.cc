/*
 * Carries out the report commands' local edits on the player's ReportsWrapper. RemoveReportsCmd
 * stores its ids when built and hands them over in Start, while Edit works from the input it is
 * passed.
 */
#include "game/models/gameplay/modules/reports/commands/reports_cmds.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RemoveReportsIn, void);

namespace game {
namespace {

// Turns a null reports part into an exception, so both edits can use a reference.
ReportsWrapper& ReportsOf(IGameplayModel& model) {
  ReportsWrapper* reports = model.User().Reports();
  if (!reports) throw base::InvalidOperationException("The player's model has no reports part");
  return *reports;
}

}  // namespace

void ClearReportsCmd::Edit(IGameplayModel& model) { ReportsOf(model).Clear(); }

RemoveReportsCmd::RemoveReportsCmd(std::vector<int32_t> ids) {
  SetServerMethod("Reports.Remove");
  _input.Ids = std::move(ids);
}

RemoveReportsCmd::InputTuple RemoveReportsCmd::Start(IGameplayModel& /*model*/) { return _input; }

void RemoveReportsCmd::Edit(IGameplayModel& model, const In& input) {
  const auto& ids = input.Ids;
  // With ids 2 and 5, a list of reports 1, 2, 5 keeps report 1; an id without a report is ignored.
  ReportsOf(model).Remove([&](const Report& report) {
    return std::find(ids.begin(), ids.end(), report.Id) != ids.end();
  });
}

}  // namespace game
