/*
 * Builds the full request in the constructor, so that OnStart has only to return a copy of it, and
 * registers the two wire types for the command.
 */
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_moderator_cmd.h"

#include <utility>

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::ChatGetBanInfoModeratorIn,
                      ::game::ChatGetBanInfoModeratorOut);

namespace game {

ChatGetBanInfoModeratorCmd::ChatGetBanInfoModeratorCmd(int64_t userId, std::vector<RoomId> rooms) {
  SetServerMethod("GetBanInfoModerator");
  _request.UserId = userId;
  _request.RoomInfos = std::move(rooms);
}

}  // namespace game
