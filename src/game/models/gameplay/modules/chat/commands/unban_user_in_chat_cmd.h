#pragma once

// A moderator lifts a user's chat ban ("BanManager.UnbanInChat"). The answer changes nothing in
// the model; the server checks that the player may unban.

#include <cstdint>

#include "game/models/commands/game_logic_cmds.h"
#include "json/record.h"

namespace game {

struct UnbanUserInChatIn {
  int64_t UserId = 0;

  JSON_RECORD(UnbanUserInChatIn, JF(UserId, "i"));
};

struct UnbanUserInChatOut {
  bool Success = false;

  JSON_RECORD(UnbanUserInChatOut, JF(Success, "s"));
};

class UnbanUserInChatCmd final : public GameLogicCmd<UnbanUserInChatIn, UnbanUserInChatOut> {
 public:
  using In = UnbanUserInChatIn;
  using Out = UnbanUserInChatOut;

  explicit UnbanUserInChatCmd(int64_t userId);

 protected:
  In OnStart() override { return _request; }
  OkStatus OnOk(const Out&) override { return OkStatus::Default; }

 private:
  In _request;
};

}  // namespace game
