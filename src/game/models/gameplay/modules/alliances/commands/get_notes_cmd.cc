/*
 * Gathers ids of three kinds into one request, so a single round trip can fill three caches. The
 * three Add methods share one append helper, and the reply's lists are stored together under one
 * guard.
 */
#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"

#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::GetNotesIn, ::game::GetNotesOut);

namespace game {

namespace {

// `held` is created on first use and then extended: {5} followed by {5, 8} gives {5, 5, 8}. An
// empty `ids` still turns an absent list into a present, empty one.
void AppendNoteIds(std::optional<std::vector<int64_t>>& held, const std::vector<int64_t>& ids) {
  std::vector<int64_t>& list = held ? *held : held.emplace();
  list.insert(list.end(), ids.begin(), ids.end());
}

}  // namespace

GetNotesCmd::GetNotesCmd() { SetServerMethod("Notes.GetNotes"); }

GetNotesCmd& GetNotesCmd::AddUserIds(const std::vector<int64_t>& ids) {
  AppendNoteIds(_request.UserIds, ids);
  return *this;
}

GetNotesCmd& GetNotesCmd::AddLocationIds(const std::vector<int64_t>& ids) {
  AppendNoteIds(_request.LocationIds, ids);
  return *this;
}

GetNotesCmd& GetNotesCmd::AddAllianceIds(const std::vector<int64_t>& ids) {
  AppendNoteIds(_request.AllianceIds, ids);
  return *this;
}

GetNotesCmd::OkStatus GetNotesCmd::OnOk(const Out& output) {
  auto guard = _models->EditOrUseCurrent();
  guard.Model()->UserNotes().Update(output.UserNotes);
  guard.Model()->LocationNotes().Update(output.LocationNotes);
  guard.Model()->AllianceNotes().Update(output.AllianceNotes);
  return OkStatus::Default;
}

}  // namespace game
