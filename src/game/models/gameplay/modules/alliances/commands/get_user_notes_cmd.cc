/*
 * Requests player notes by either kind of id, and stores the reply only when the command was built
 * to do so.
 */
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"

#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::GetUserNotesIn, ::game::GetUserNotesOut);

namespace game {

namespace {

// A template because user ids are integers and social ids are strings. The list comes into being
// on the first call, even when `ids` is empty.
template <class T>
void AppendIds(std::optional<std::vector<T>>& held, const std::vector<T>& ids) {
  std::vector<T>& list = held ? *held : held.emplace();
  list.insert(list.end(), ids.begin(), ids.end());
}

}  // namespace

GetUserNotesCmd::GetUserNotesCmd(bool update) : _update(update) { SetServerMethod("GetUserNotes"); }

GetUserNotesCmd& GetUserNotesCmd::Of(const std::vector<int64_t>& userIds) {
  AppendIds(_request.UserIds, userIds);
  return *this;
}

GetUserNotesCmd& GetUserNotesCmd::Of(const std::vector<std::string>& socialIds) {
  AppendIds(_request.UserSocialIds, socialIds);
  return *this;
}

GetUserNotesCmd::OkStatus GetUserNotesCmd::OnOk(const Out& output) {
  // Returns before a guard is taken, so a command that only reads the reply never opens an edit
  // here.
  if (!_update) return OkStatus::Default;
  auto guard = _models->EditOrUseCurrent();
  guard.Model()->UserNotes().Update(output.Notes);
  return OkStatus::Default;
}

}  // namespace game
