/*
 * Asks the server for the bans of those player's rooms whose stored record is absent or too old.
 * Prepare picks the rooms and ends the command as cached when none remains. OnOk hands the answer
 * to UpdateBanInfos, whose time stamp decides what the next Prepare leaves out.
 */
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_cmd.h"

#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::ChatGetBanInfoIn, ::game::ChatGetBanInfoOut);

namespace game {

ChatGetBanInfoCmd::ChatGetBanInfoCmd() { SetServerMethod("GetBanInfo"); }

ChatGetBanInfoCmd::PrepareStatus ChatGetBanInfoCmd::Prepare() {
  // Emptied first, so that a repeated Prepare does not list rooms twice.
  _request.RoomInfos.clear();
  auto guard = _models->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const UserChatWrapperReadonly* user = model.HasUser() ? model.User().Chat() : nullptr;
  const std::optional<std::vector<RoomId>>* rooms = user ? user->Rooms() : nullptr;
  if (!rooms || !*rooms) return PrepareStatus::OutputCached;
  const base::DateTime now = _time->UtcNow();
  for (const RoomId& room : **rooms) {
    const BanRoomInfo* held = model.Chat().GetBanInfo(room.Id);
    // A record exactly BanInfoTimeout old still counts as fresh; only an older one is asked for
    // again.
    if (held && held->AddedTime + BanInfoTimeout >= now) continue;
    _request.RoomInfos.push_back(room);
  }
  return _request.RoomInfos.empty() ? PrepareStatus::OutputCached : PrepareStatus::Nothing;
}

ChatGetBanInfoCmd::OkStatus ChatGetBanInfoCmd::OnOk(const Out& output) {
  if (!output.RoomsInfos) return OkStatus::Default;
  auto guard = _models->EditOrUseCurrent();
  guard.Model()->Chat().UpdateBanInfos(*output.RoomsInfos);
  return OkStatus::Default;
}

}  // namespace game
