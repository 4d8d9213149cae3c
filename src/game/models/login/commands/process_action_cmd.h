#pragma once

// Sends one action of a running chain to the authentication server for its verdict. The reply's
// actions extend that chain (they run right after the sent one) instead of starting a chain of
// their own; the command then ends at once. Its callbacks run on the thread that completes it.

#include <memory>
#include <utility>

#include "game/models/login/auth_action_dto.h"
#include "game/models/login/auth_actions_chain.h"
#include "game/models/login/commands/auth_logic_cmds.h"

namespace game {

class ProcessActionCmd final : public AuthExtLogicCmd<ProcessActionCmdIn, ProcessActionCmdOut> {
 public:
  ProcessActionCmd(DeviceAuthAction action, std::shared_ptr<AuthActionsChain> chain)
      : _action(std::move(action)), _chain(std::move(chain)) {
    SetServerMethod("ProcessAction");
    SwitchNotifierToSyncMode();
  }

 protected:
  ProcessActionCmdIn OnStart(ILoginModel& /*model*/) override {
    return ProcessActionCmdIn{_action};
  }
  bool StartChain(ILoginModel& model, const AuthResponseDto<ProcessActionCmdOut>& reply) override {
    _chain->Extend(model, reply.Actions);
    return false;
  }

 private:
  const DeviceAuthAction _action;
  const std::shared_ptr<AuthActionsChain> _chain;
};

}  // namespace game
