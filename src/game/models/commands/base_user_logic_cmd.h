#pragma once

// The base of user commands: commands that change the signed-in player's state with a server
// call of their own. The client is optimistic. In its turn in the user command queue, under the
// gameplay model's edit guard, a command checks its rules and applies its change at once, keeping
// what it needs to take the change back, and only then sends the request; the reply confirms the
// change (partial update) or replaces the player's whole state (full update); a failure takes
// the change back. From the moment the request is built until the reply or the undo (or the
// build's own failure), the normalizer runs in light mode.
//
// Execute may be called on any thread: queueing, building the request and handing it to the
// transport run there, inside one edit guard. The reply is merged on the transport's completion
// thread under a blocking Edit guard, and the next queued command starts there.

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/app/services.h"
#include "core/models/commands/cmd_callbacks.h"
#include "core/models/commands/cmd_error_log.h"
#include "core/models/commands/cmd_state.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/base_game_logic_cmd.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

class INormalizer;

namespace detail {

// The steps of a user command that its records do not change: the queue, the guards, the
// normalizer's modes and the player's side of the envelope. Compiled once, in
// base_user_logic_cmd.cc; BaseUserLogicCmd runs them in its order.
class UserLogicCmdSteps {
 protected:
  // Pulls the gameplay model's guard service, the normalizer and the user command queue.
  UserLogicCmdSteps();
  ~UserLogicCmdSteps();
  UserLogicCmdSteps(const UserLogicCmdSteps&) = delete;
  UserLogicCmdSteps& operator=(const UserLogicCmdSteps&) = delete;

  core::IGuardService<IGameplayModel>& ModelService() const { return *_modelService; }

  // Hands the command to the queue inside one edit guard.
  void Enqueue(const std::shared_ptr<IUserLogicCmdQueueable>& cmd);

  // Full mode again, with the values light mode saved.
  void RestoreFullMode(IGameplayModel& model);

  // The request's build: the model advanced first, then, once the request is built, light mode
  // (`light` set as soon as it is on) and the model advanced again.
  void NormalizeBeforeRequest(IGameplayModel& model);
  void EnterLightMode(IGameplayModel& model, bool& light);
  // The build failed, so nothing is sent and no reply or undo will end light mode: it ends here,
  // and the command leaves the running slot without an undo.
  void AbandonRequest(GameplayGuard guard, IGameplayModel& model, bool light);

  // The reply: the sent changes answered and the response processed, the mode of its kind set.
  // InvalidOperationException "Unknown response kind" for any other kind.
  ResponseKind TakeReply(IGameplayModel& model, const UserRequestDto<>& request,
                         UserResponseDto<>& reply);
  // After a partial update's hooks: the player was active.
  void ConfirmActivity(IGameplayModel& model);
  // After the reply's hooks: the model advanced, and the next command's request goes to the
  // transport.
  void FinishReply(GameplayGuard guard, IGameplayModel& model);

  // A failure: the running command is undone and the waiting ones are cancelled (a command that
  // left the running slot when its build failed has no turn to hand on: an item that a cancelled
  // item's handler started meanwhile runs on, neither undone nor replaced), and the request's
  // unsent changes, if one was built, go back to the model.
  void TakeFailure(GameplayGuard guard, IGameplayModel& model, const UserRequestDto<>* request,
                   const std::exception_ptr& e);

  // Nothing of the command was sent: it leaves the running slot without an undo, and the
  // cancellable waiting items are cancelled.
  void LeaveRunningSlot(GameplayGuard guard);

  bool IsCancellable() const noexcept { return _isCancellable; }
  void SetNotCancellable() noexcept { _isCancellable = false; }

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _modelService;
  core::Dep<INormalizer> _normalizer;
  core::Dep<IUserLogicCmdQueue> _cmdQueue;
  bool _isCancellable = true;
  bool _leftRunningSlot = false;
};

}  // namespace detail

template <class TRequestDto, class TResponseDto, class TCmd>
class BaseUserLogicCmd : public BaseGameLogicCmd<UserCmdFamily::CmdInput<TRequestDto>,
                                                 UserCmdFamily::CmdOutput<TResponseDto>, TCmd>,
                         public IUserLogicCmdQueueable,
                         protected detail::UserLogicCmdSteps {
  using CmdInput = UserCmdFamily::CmdInput<TRequestDto>;
  using CmdOutput = UserCmdFamily::CmdOutput<TResponseDto>;
  using Base = BaseGameLogicCmd<CmdInput, CmdOutput, TCmd>;
  using Action = typename core::CmdNotifier<TCmd>::Action;

 public:
  using typename Base::OkStatus;

  // Hands the command to the queue, which runs it now or when its turn comes; never sends
  // directly.
  void Execute() override { Enqueue(this->shared_from_this()); }

  // When the queue cancels the pending commands, this one keeps its place.
  TCmd& NotCancel() noexcept {
    SetNotCancellable();
    return this->Self();
  }

  // The handler runs when the queue cancels the command before it ran; it takes the command or
  // nothing and can be set once.
  template <class F>
  TCmd& IfCancelled(F&& handler) {
    this->Notifier().SetOnCancelled(core::ToCmdAction<TCmd>(std::forward<F>(handler)));
    return this->Self();
  }
  // One handler for both the cancellation and the error.
  template <class F>
  TCmd& IfCancelledOrError(F&& handler) {
    Action action = core::ToCmdAction<TCmd>(std::forward<F>(handler));
    this->Notifier().SetOnCancelled(action);
    return this->IfError(std::move(action));
  }

  // The queue's side.

  // Runs the logic command: its network command calls back into the request building at once.
  void ExecuteImpl(GameplayGuard guard) override {
    try {
      Base::Execute();
    } catch (...) {
      FailToStart(guard, std::current_exception());
    }
  }

  void UndoImpl(GameplayGuard guard) override {
    IGameplayModel& model = *guard.Model();
    RestoreFullMode(model);
    // No request built means PreEdit never ran (a failed build left the slot): Undo is skipped.
    if (_requestDto) OnUndo(model, *_requestDto);
  }

  bool CancelImpl() override {
    if (!IsCancellable()) return false;
    this->Notifier().OnCancelled();
    return true;
  }

 protected:
  BaseUserLogicCmd() = default;

  using Base::OnError;
  using Base::OnOk;
  using Base::OnStarting;

  // The request record: Start, Validate and PreEdit, then the player's model fills the
  // envelope.
  virtual std::shared_ptr<TRequestDto> OnStarting(IGameplayModel& model) = 0;
  virtual void OnOkPartial(IGameplayModel& model, const TRequestDto& requestDto,
                           const TResponseDto& responseDto) = 0;
  virtual void OnOkFull(IGameplayModel& model, const TRequestDto& requestDto,
                        const TResponseDto& responseDto) = 0;
  virtual void OnUndo(IGameplayModel& model, const TRequestDto& requestDto) = 0;
  // By default the logic command's routing: the command error service, as the game's, under
  // the server method.
  virtual void OnError(IGameplayModel& /*model*/, const std::exception_ptr& e) { Base::OnError(e); }

  std::shared_ptr<CmdInput> OnStarting(const std::string& url, const std::string& serverMethod,
                                       const std::string& httpMethod, bool outputCached) override {
    auto guard = ModelService().EditOrUseCurrent();
    IGameplayModel& model = *guard.Model();
    bool light = false;
    try {
      NormalizeBeforeRequest(model);
      _requestDto = OnStarting(model);
      EnterLightMode(model, light);
    } catch (...) {
      // An item that starts after the slot is left switches light mode on for itself.
      AbandonRequest(guard, model, light);
      throw;
    }
    return std::make_shared<CmdInput>(*_requestDto, url, serverMethod, httpMethod, outputCached);
  }

  OkStatus OnOk(const std::shared_ptr<CmdOutput>& output) override {
    auto guard = ModelService().Edit();
    IGameplayModel& model = *guard.Model();
    TResponseDto& reply = output->Value;
    if (TakeReply(model, *_requestDto, reply) == ResponseKind::Partial) {
      OnOkPartial(model, *_requestDto, reply);
      ConfirmActivity(model);
    } else {
      OnOkFull(model, *_requestDto, reply);
    }
    // The next command's request goes to the transport before this command's success callbacks.
    FinishReply(guard, model);
    return OkStatus::Default;
  }

  // A transport failure, a server fault, or a failure while building the request or handling
  // the reply: the running command is undone and the waiting ones are cancelled (a failed build
  // already left the running slot, so nothing is undone then), the request's unsent changes go
  // back to the model, and the error is routed.
  void OnError(const std::exception_ptr& e) override {
    auto guard = ModelService().EditOrUseCurrent();
    IGameplayModel& model = *guard.Model();
    TakeFailure(guard, model, _requestDto.get(), e);
    OnError(model, e);
  }

 private:
  // The run could not start (its network command could not be made or started), so the
  // transport will not report it: the command takes its own error path here, once started, so
  // that its callbacks see Starting, Error and Finished. Without a request it leaves the running
  // slot first: nothing of it was applied, so nothing may be undone.
  void FailToStart(GameplayGuard guard, const std::exception_ptr& e) noexcept {
    try {
      if (!_requestDto) LeaveRunningSlot(guard);
      this->SetException(e);
      if (this->Notifier().State() == core::CmdState::Inactive) this->Notifier().OnStarting();
      OnError(e);
    } catch (...) {
      core::detail::LogCmdError(Base::Log(), "{0}: Error() error", *this, std::current_exception());
    }
    this->Error();
    this->Finish();
  }

  std::shared_ptr<TRequestDto> _requestDto;
};

}  // namespace game
