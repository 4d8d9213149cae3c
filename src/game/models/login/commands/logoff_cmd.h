#pragma once

// Logs the current account off on the authentication server. The request carries the device
// state only; the reply has no value.

#include "game/models/login/commands/auth_logic_cmds.h"

namespace game {

class LogoffCmd final : public AuthExtLogicCmd<> {
 public:
  LogoffCmd();
  ~LogoffCmd() override;
};

}  // namespace game
