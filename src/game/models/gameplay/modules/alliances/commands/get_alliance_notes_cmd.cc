/*
 * Collects alliance ids into one request and writes the returned notes to the model's alliance
 * notes.
 */
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"

#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::GetAllianceNotesIn, ::game::GetAllianceNotesOut);

namespace game {

GetAllianceNotesCmd::GetAllianceNotesCmd() { SetServerMethod("GetAllianceNotes"); }

GetAllianceNotesCmd& GetAllianceNotesCmd::AddAllianceIds(const std::vector<int64_t>& ids) {
  // The first call creates the list, even for empty `ids`; later calls extend it. Adding {4} and
  // then {4, 9} sends {4, 4, 9}.
  std::vector<int64_t>& held =
      _request.AllianceIds ? *_request.AllianceIds : _request.AllianceIds.emplace();
  held.insert(held.end(), ids.begin(), ids.end());
  return *this;
}

GetAllianceNotesCmd::OkStatus GetAllianceNotesCmd::OnOk(const Out& output) {
  auto guard = _models->EditOrUseCurrent();
  guard.Model()->AllianceNotes().Update(output.Notes);
  return OkStatus::Default;
}

}  // namespace game
