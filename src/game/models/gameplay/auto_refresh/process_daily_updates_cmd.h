#pragma once

#include "core/models/commands/error_handle_policy.h"
#include "game/models/commands/user_logic_cmds.h"

namespace game {

// Runs the player's daily updates on the server; failures are not shown to the player.
class ProcessDailyUpdatesCmd final : public UserLogicCmd<> {
 public:
  ProcessDailyUpdatesCmd() {
    SetServerMethod("DailyUpdates.Process");
    SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  }
};

}  // namespace game
