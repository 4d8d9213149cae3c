/*
 * Builds the search request through chained setters and, once the answer arrives, passes its
 * player and alliance records to the gameplay model. The found rows are not touched here.
 */
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"

#include <utility>

#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::FindAlliancesIn, ::game::FindAlliancesOut);

namespace game {

FindAlliancesCmd::FindAlliancesCmd(int32_t fromPosition, int32_t count) {
  _request.FromPosition = fromPosition;
  _request.Count = count;
  SetServerMethod("Alliance.Find");
}

// Until a setter is called the filter stays an empty string, since the request holds plain strings
// rather than optionals.
FindAlliancesCmd& FindAlliancesCmd::SetNameFilter(std::string filter) {
  _request.NameFilter = std::move(filter);
  return *this;
}

FindAlliancesCmd& FindAlliancesCmd::SetLanguageFilter(std::string filter) {
  _request.LanguageFilter = std::move(filter);
  return *this;
}

FindAlliancesCmd& FindAlliancesCmd::SetForJoin(bool forJoin) {
  _request.ForJoin = forJoin;
  return *this;
}

FindAlliancesCmd::OkStatus FindAlliancesCmd::OnOk(const Out& output) {
  // Held to the end of the method, so both updates belong to one edit.
  auto guard = _models->EditOrUseCurrent();
  IGameplayModel& model = *guard.Model();
  model.UserNotes().Update(output.UserNotes);
  model.AllianceNotes().Update(output.AllianceNotes);
  return OkStatus::Default;
}

}  // namespace game
