/*
 * Sends a visit request to the caller's segment and turns the reply into a detached alliance
 * wrapper. The constructor fixes the request and its routing, OnOk fills `_alliance`, and
 * Alliance() then hands it out read-only.
 */
#include "game/models/gameplay/modules/alliances/commands/visit_alliance_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::VisitAllianceIn, ::game::VisitAllianceOut);

namespace game {

VisitAllianceCmd::VisitAllianceCmd(int64_t allianceId, int32_t segmentId)
    : _request{.AllianceId = allianceId}, _segmentId(segmentId) {
  SetServerMethod("Alliance.Visit");
  SetSegment(segmentId);
}

std::shared_ptr<const ISpAllianceWrapperReadonly> VisitAllianceCmd::Alliance() const {
  return _alliance;
}

VisitAllianceCmd::OkStatus VisitAllianceCmd::OnOk(const Out& output) {
  // Tested before the guard is taken, so a failing reply leaves both `_alliance` and the user
  // notes untouched.
  if (!output.GameData) throw base::FormatException("GameData");
  auto guard = _models->EditOrUseCurrent();
  IGameplayModel& model = *guard.Model();
  // The segment comes from the constructor because the reply carries none.
  _alliance = SpAllianceWrapper::Create(model, output.AllianceId, output.Name, _segmentId,
                                        output.GameData, false);
  if (output.UserNotes && !output.UserNotes->empty()) model.UserNotes().Update(output.UserNotes);
  return OkStatus::Default;
}

}  // namespace game
