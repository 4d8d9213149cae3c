/*
 * Fixes the server method and the ban's three values at construction, so OnStart only has to hand
 * out the stored request and needs nothing from the model.
 */
#include "game/models/gameplay/modules/chat/commands/ban_user_in_chat_cmd.h"

#include <utility>

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::BanUserInChatIn, ::game::BanUserInChatOut);

namespace game {

BanUserInChatCmd::BanUserInChatCmd(int64_t userId, std::optional<int32_t> minutes,
                                   std::string reason) {
  SetServerMethod("BanManager.BanInChat");
  _request.UserId = userId;
  _request.Minutes = minutes;
  _request.Reason = std::move(reason);
}

}  // namespace game
