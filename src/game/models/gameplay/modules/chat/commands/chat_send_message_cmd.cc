/*
 * Sends the stored room and text under the player's id read from the model at start, and edits the
 * model only when the answer is a refusal.
 */
#include "game/models/gameplay/modules/chat/commands/chat_send_message_cmd.h"

#include <utility>

#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::ChatRawMessage,
                      std::optional<::game::ChatSendMessageOut>);

namespace game {

ChatSendMessageCmd::ChatSendMessageCmd(int64_t roomId, std::string text)
    : _roomId(roomId), _text(std::move(text)) {
  SetServerMethod("ChatSendMessage");
}

ChatSendMessageCmd::In ChatSendMessageCmd::OnStart() {
  auto guard = _models->ReadOrUseCurrent();
  return In{.RoomId = _roomId, .UserId = guard.Model()->User().Id(), .Text = _text};
}

ChatSendMessageCmd::OkStatus ChatSendMessageCmd::OnOk(const std::optional<Out>& output) {
  // A missing answer counts as accepted, so it is tested before Status is read; neither case takes
  // the edit guard.
  if (!output || output->Status) return OkStatus::Default;
  auto guard = _models->EditOrUseCurrent();
  ChatWrapper& chat = guard.Model()->Chat();
  BanRoomInfo ban;
  // Set for every refusal, even one whose answer carries no end time.
  ban.UserBanned = true;
  ban.BannedUntil = output->BannedUntil;
  ban.Reason = output->BanReason;
  chat.UpdateBanInfo(_roomId, ban);
  chat.OnChanged.Enqueue();
  return OkStatus::Default;
}

}  // namespace game
