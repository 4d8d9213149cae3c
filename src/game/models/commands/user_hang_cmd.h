#pragma once

// The developers' hang test: a game command that the admin form sends without callbacks.

#include "game/models/commands/game_logic_cmds.h"

namespace game {

class UserHangCmd : public GameLogicCmd<> {
 public:
  UserHangCmd() { SetServerMethod("User.Hang"); }

 protected:
  using GameLogicCmd::OnOk;
  OkStatus OnOk() override { return OkStatus::Default; }
};

}  // namespace game
