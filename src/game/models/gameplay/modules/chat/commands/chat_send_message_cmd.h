#pragma once

// Sends the player's text to a chat room ("ChatSendMessage"), as typed; the message itself comes
// back through the long poll. A refusal (`Status` false) is no error: the player's ban for the
// room is stored from the answer, unstamped so that the next ban query asks about the room again,
// and the chat's OnChanged is queued.

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "json/record.h"

namespace game {

struct ChatRawMessage {
  int64_t RoomId = 0;
  int64_t UserId = 0;  // the sender: the player
  std::string Text;

  JSON_RECORD(ChatRawMessage, JF(RoomId, "r"), JF(UserId, "u"), JF(Text, "m"));
};

struct ChatSendMessageOut {
  bool Status = false;  // the message was accepted
  std::optional<base::DateTime> BannedUntil;
  std::string BanReason;

  JSON_RECORD(ChatSendMessageOut, JF(Status, "s"), JF(BannedUntil, "b"), JF(BanReason, "r"));
};

class ChatSendMessageCmd final
    : public GameLogicCmd<ChatRawMessage, std::optional<ChatSendMessageOut>> {
 public:
  using In = ChatRawMessage;
  using Out = ChatSendMessageOut;

  ChatSendMessageCmd(int64_t roomId, std::string text);

 protected:
  // Under a read guard (or the one this thread holds): the player's id.
  In OnStart() override;
  OkStatus OnOk(const std::optional<Out>& output) override;

 private:
  int64_t _roomId;
  std::string _text;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
