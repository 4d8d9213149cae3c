#pragma once

// A moderator's look at another user's ban records in the given rooms ("GetBanInfoModerator").
// The answer changes nothing in the model: the caller reads it from the command's output.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "json/record.h"

namespace game {

struct ChatGetBanInfoModeratorIn {
  int64_t UserId = 0;  // the user looked at
  std::vector<RoomId> RoomInfos;

  JSON_RECORD(ChatGetBanInfoModeratorIn, JF(UserId, "u"), JF(RoomInfos, "r"));
};

struct ChatGetBanInfoModeratorOut {
  std::optional<base::Dictionary<int64_t, BanRoomInfo>> RoomsInfos;  // by room id

  JSON_RECORD(ChatGetBanInfoModeratorOut, JF(RoomsInfos, "r"));
};

class ChatGetBanInfoModeratorCmd final
    : public GameLogicCmd<ChatGetBanInfoModeratorIn, ChatGetBanInfoModeratorOut> {
 public:
  using In = ChatGetBanInfoModeratorIn;
  using Out = ChatGetBanInfoModeratorOut;

  ChatGetBanInfoModeratorCmd(int64_t userId, std::vector<RoomId> rooms);

 protected:
  In OnStart() override { return _request; }
  OkStatus OnOk(const Out&) override { return OkStatus::Default; }

 private:
  In _request;
};

}  // namespace game
