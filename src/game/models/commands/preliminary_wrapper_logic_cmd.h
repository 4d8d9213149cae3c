#pragma once

// The base of every command that starts a preliminary action: a local command without input or
// output over the action kind TAction. Start announces starting, builds the action from the
// command's own arguments (CreateAction), binds its outcome to the command and executes it. The
// action's success announces ok and finished; its failure announces error and finished and
// goes through the command's error handling (logged as "{0}: error on Execute" and reported to
// the command error service with the command's policy). An action that waited in the user
// command queue and was cancelled there announces error and finished too; that cancellation is
// logged as a warning, not reported (the failure that caused it is reported where it happened).
//
// The action may run later, on the thread that finishes the user command running before it; the
// notifier delivers the announcements as it does for any command.

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/models/commands/wrapper_logic_cmd.h"
#include "game/models/commands/preliminary_action.h"

namespace game {

namespace detail {

// The outcome of a preliminary action's command, whatever the action's kind: compiled once, in
// preliminary_wrapper_logic_cmd.cc.
class PreliminaryWrapperCmdOutcome : public core::WrapperLogicCmd<> {
 protected:
  explicit PreliminaryWrapperCmdOutcome(std::string commandName)
      : core::WrapperLogicCmd<>(std::move(commandName)) {}

  void OnActionOk();
  void OnActionError(const std::exception_ptr& e);
};

}  // namespace detail

template <class TAction>
requires std::derived_from<TAction, PreliminaryAction>
class PreliminaryWrapperLogicCmd : public detail::PreliminaryWrapperCmdOutcome {
 protected:
  explicit PreliminaryWrapperLogicCmd(std::string commandName)
      : detail::PreliminaryWrapperCmdOutcome(std::move(commandName)) {}

  void Start() override {
    Notifier().OnStarting();
    std::shared_ptr<TAction> action = CreateAction();
    if (!action) throw base::InvalidOperationException(CommandName() + ": no action created");
    // The action holds the command alive until it has run; it drops both callbacks then.
    action->IfOk([self = shared_from_this(), this] { OnActionOk(); });
    action->IfError(
        [self = shared_from_this(), this](const std::exception_ptr& e) { OnActionError(e); });
    action->Execute();
  }

  // The action of this run, built from the command's arguments.
  virtual std::shared_ptr<TAction> CreateAction() = 0;
};

}  // namespace game
