#pragma once

// The chain of device actions an authentication-server reply carries. The chain walks its
// actions by index; each action object ends by calling Next or Break, at once or later from a
// callback. Every step runs under the login model's edit guard held by whoever advances the
// chain: a thread-pool item, the main-thread step of Apply, or a command callback. Actions that
// touch the stores run on the main thread. The chain holds no lock: each step is started by the
// end of the one before.
//
// The chain always ends: an exception of a step breaks it with rollback (the owner then fails
// with "Chain was broken"); one of the final save or restore ends it broken. A step that cannot
// take the login model's guard aborts the chain (Abort). At most kMaxActions actions run in one
// chain, extensions included.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/login/auth_action_dto.h"

namespace game {

class ILoginModel;
class AuthActionsChain;

class IAuthAction {
 public:
  virtual ~IAuthAction() = default;
  virtual bool MainThreadRequired() const = 0;
  virtual void Apply(ILoginModel& model) = 0;
};

class IAuthActionsProcessor {
 public:
  virtual ~IAuthActionsProcessor() = default;
  virtual std::shared_ptr<IAuthAction> Process(const DeviceAuthAction& action,
                                               const std::shared_ptr<AuthActionsChain>& chain) = 0;
  virtual std::shared_ptr<IAuthAction> RestoreState(
      const std::shared_ptr<AuthActionsChain>& chain) = 0;
  virtual std::shared_ptr<IAuthAction> SaveState(
      const std::shared_ptr<AuthActionsChain>& chain) = 0;
};

class AuthActionsChain final : public std::enable_shared_from_this<AuthActionsChain> {
 public:
  using Callback = std::function<void(ILoginModel& model, AuthActionsChain& chain)>;
  using AbortCallback = std::function<void(AuthActionsChain& chain)>;

  static constexpr size_t kMaxActions = 256;

  // ArgumentNullException "processor" without a processor.
  AuthActionsChain(std::shared_ptr<IAuthActionsProcessor> processor,
                   std::optional<std::vector<DeviceAuthAction>> actions);
  AuthActionsChain(const AuthActionsChain&) = delete;
  AuthActionsChain& operator=(const AuthActionsChain&) = delete;

  // Each once: InvalidOperationException "Callback already set".
  AuthActionsChain& SetOnOk(Callback callback);
  AuthActionsChain& SetOnBreak(Callback callback);
  AuthActionsChain& SetOnAbort(AbortCallback callback);

  void Next(ILoginModel& model, std::optional<DeviceAuthActionResult> result = std::nullopt);
  // Ends the chain: rollback to the stored state (restore) or save.
  void Break(ILoginModel& model, bool restore);
  // Inserts actions to run right after the current one.
  void Extend(ILoginModel& model, const std::vector<DeviceAuthAction>& actions);
  // For a step that could not take the login model's guard, on any thread: the chain is broken
  // with rollback by a main-thread step under a new guard, which ends it through the break
  // callback. When that guard cannot be taken either, the chain ends broken without the model:
  // the stores keep what they hold and the abort callback is called instead. Nothing once the
  // chain has ended.
  void Abort();

  // InvalidOperationException "This result not done yet!" before the chain is done.
  const std::vector<DeviceAuthActionResult>& Results() const;
  bool IsBreak() const noexcept { return _broken; }

 private:
  void Apply(ILoginModel& model, const std::shared_ptr<IAuthAction>& action);
  void ApplyNow(ILoginModel& model, const std::shared_ptr<IAuthAction>& action);
  // A step threw: rollback, or, while ending, the end as broken.
  void OnStepFailed(ILoginModel& model);
  void CallEnd(ILoginModel& model);
  // The end of an aborted chain whose rollback found no guard either.
  void EndWithoutModel();
  // The login model's edit guard, or none (the failure logged under `failure`) when it times out.
  std::optional<core::Guard<ILoginModel>> TryEdit(const char* failure);
  void ThrowIfDone() const;

  const std::shared_ptr<IAuthActionsProcessor> _processor;
  std::vector<DeviceAuthAction> _actions;
  bool _hasActions;
  size_t _index = 0;
  std::vector<DeviceAuthActionResult> _results;
  Callback _onOk;
  Callback _onBreak;
  AbortCallback _onAbort;
  bool _done = false;
  bool _broken = false;
  bool _ending = false;

  core::Dep<core::IMainThread> _mainThread = core::PullRequired<core::IMainThread>();
  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
  core::Dep<core::IGuardService<ILoginModel>> _loginService =
      core::PullRequired<core::IGuardService<ILoginModel>>();
};

}  // namespace game
