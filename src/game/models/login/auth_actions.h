#pragma once

// The action objects of the authentication action chain. The actions that use the command and
// network layers (1, 2, 100, 201, 10000) are defined above them, in
// login/commands/server_auth_actions.cc. Each applies one device action to the
// login model under the edit guard its caller holds, then advances its chain (Next or Break).
// The actions that touch the stores (save, restore, reset) require the main thread.

#include <memory>

#include "game/models/login/auth_action_dto.h"
#include "game/models/login/auth_actions_chain.h"

namespace game {

// The object for a device action; ErrorAuthAction for a type without one.
std::shared_ptr<IAuthAction> CreateAuthAction(const DeviceAuthAction& action,
                                              const std::shared_ptr<AuthActionsChain>& chain);

// The base of the actions the server sends; all log through the logger "AuthAction".
class AuthAction : public IAuthAction {
 public:
  AuthAction(DeviceAuthAction action, std::shared_ptr<AuthActionsChain> chain)
      : _action(std::move(action)), _chain(std::move(chain)) {}

  bool MainThreadRequired() const override { return false; }
  void Apply(ILoginModel& model) final { Apply(model, _action, *_chain); }

 protected:
  virtual void Apply(ILoginModel& model, const DeviceAuthAction& action,
                     AuthActionsChain& chain) = 0;
  const std::shared_ptr<AuthActionsChain>& Chain() const noexcept { return _chain; }

 private:
  const DeviceAuthAction _action;
  const std::shared_ptr<AuthActionsChain> _chain;
};

class ReplaceClusterBlockAction final : public AuthAction {
 public:
  using AuthAction::AuthAction;

 protected:
  void Apply(ILoginModel& model, const DeviceAuthAction& action, AuthActionsChain& chain) override;
};

class ReplaceConnectionDataAction final : public AuthAction {
 public:
  using AuthAction::AuthAction;

 protected:
  void Apply(ILoginModel& model, const DeviceAuthAction& action, AuthActionsChain& chain) override;
};

class ReplaceStateTransparendDataAction final : public AuthAction {
 public:
  using AuthAction::AuthAction;

 protected:
  void Apply(ILoginModel& model, const DeviceAuthAction& action, AuthActionsChain& chain) override;
};

class SetClusterAction final : public AuthAction {
 public:
  using AuthAction::AuthAction;

 protected:
  void Apply(ILoginModel& model, const DeviceAuthAction& action, AuthActionsChain& chain) override;
};

// Asks the server for its verdict on the action (ProcessActionCmd).
class SendToServerAction final : public AuthAction {
 public:
  using AuthAction::AuthAction;

 protected:
  void Apply(ILoginModel& model, const DeviceAuthAction& action, AuthActionsChain& chain) override;
};

// Empties the state, breaks the chain with save, then asks for a restart.
class ResetAuthStateAndRestart final : public AuthAction {
 public:
  using AuthAction::AuthAction;

  bool MainThreadRequired() const override { return true; }

 protected:
  void Apply(ILoginModel& model, const DeviceAuthAction& action, AuthActionsChain& chain) override;
};

// Calls a game-server method of segment 0 of the current cluster; success or failure goes on.
class CallGameServerMethodAction final : public AuthAction {
 public:
  using AuthAction::AuthAction;

 protected:
  void Apply(ILoginModel& model, const DeviceAuthAction& action, AuthActionsChain& chain) override;
};

class SaveStateAction final : public IAuthAction {
 public:
  explicit SaveStateAction(std::shared_ptr<AuthActionsChain> chain) : _chain(std::move(chain)) {}

  bool MainThreadRequired() const override { return true; }
  void Apply(ILoginModel& model) override;

 private:
  const std::shared_ptr<AuthActionsChain> _chain;
};

class RestoreStateAction final : public IAuthAction {
 public:
  explicit RestoreStateAction(std::shared_ptr<AuthActionsChain> chain) : _chain(std::move(chain)) {}

  bool MainThreadRequired() const override { return true; }
  void Apply(ILoginModel& model) override;

 private:
  const std::shared_ptr<AuthActionsChain> _chain;
};

// A type this client has no object for (the questions among them): logged and skipped.
class ErrorAuthAction final : public IAuthAction {
 public:
  ErrorAuthAction(std::shared_ptr<AuthActionsChain> chain, DeviceAuthActionType type)
      : _chain(std::move(chain)), _type(type) {}

  bool MainThreadRequired() const override { return false; }
  void Apply(ILoginModel& model) override;

 private:
  const std::shared_ptr<AuthActionsChain> _chain;
  const DeviceAuthActionType _type;
};

}  // namespace game
