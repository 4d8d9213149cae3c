/*
 * Fills the request once at construction, leaving OnStart to return a copy, and registers both
 * wire types.
 */
#include "game/models/gameplay/modules/chat/commands/unban_user_in_chat_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::UnbanUserInChatIn, ::game::UnbanUserInChatOut);

namespace game {

UnbanUserInChatCmd::UnbanUserInChatCmd(int64_t userId) {
  SetServerMethod("BanManager.UnbanInChat");
  _request.UserId = userId;
}

}  // namespace game
