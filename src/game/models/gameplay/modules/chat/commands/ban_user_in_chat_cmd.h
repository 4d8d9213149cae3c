#pragma once

// A moderator's chat ban ("BanManager.BanInChat"): the user, the ban's length in minutes (none
// when not given) and the reason. The answer changes nothing in the model; the server checks that
// the player may ban.

#include <cstdint>
#include <optional>
#include <string>

#include "game/models/commands/game_logic_cmds.h"
#include "json/record.h"

namespace game {

struct BanUserInChatIn {
  int64_t UserId = 0;
  std::optional<int32_t> Minutes;
  std::string Reason;

  JSON_RECORD(BanUserInChatIn, JF(UserId, "i"), JF(Minutes, "m"), JF(Reason, "r"));
};

struct BanUserInChatOut {
  bool Success = false;

  JSON_RECORD(BanUserInChatOut, JF(Success, "s"));
};

class BanUserInChatCmd final : public GameLogicCmd<BanUserInChatIn, BanUserInChatOut> {
 public:
  using In = BanUserInChatIn;
  using Out = BanUserInChatOut;

  BanUserInChatCmd(int64_t userId, std::optional<int32_t> minutes, std::string reason);

 protected:
  In OnStart() override { return _request; }
  OkStatus OnOk(const Out&) override { return OkStatus::Default; }

 private:
  In _request;
};

}  // namespace game
