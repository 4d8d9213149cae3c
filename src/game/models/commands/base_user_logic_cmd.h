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
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/commands/cmd_callbacks.h"
#include "core/models/commands/cmd_error_log.h"
#include "core/models/commands/cmd_state.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/base_game_logic_cmd.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

template <class TRequestDto, class TResponseDto, class TCmd>
class BaseUserLogicCmd : public BaseGameLogicCmd<UserCmdFamily::CmdInput<TRequestDto>,
                                                 UserCmdFamily::CmdOutput<TResponseDto>, TCmd>,
                         public IUserLogicCmdQueueable {
  using CmdInput = UserCmdFamily::CmdInput<TRequestDto>;
  using CmdOutput = UserCmdFamily::CmdOutput<TResponseDto>;
  using Base = BaseGameLogicCmd<CmdInput, CmdOutput, TCmd>;
  using Action = typename core::CmdNotifier<TCmd>::Action;

 public:
  using typename Base::OkStatus;

  // Hands the command to the queue, which runs it now or when its turn comes; never sends
  // directly.
  void Execute() override {
    auto guard = _modelService->EditOrUseCurrent();
    _cmdQueue->ExecuteCommand(guard, this->shared_from_this());
  }

  // When the queue cancels the pending commands, this one keeps its place.
  TCmd& NotCancel() noexcept {
    _isCancellable = false;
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
    _normalizer->SetMode(model, NormalizationMode::Full, true);
    // No request built means PreEdit never ran (a failed build left the slot): Undo is skipped.
    if (_requestDto) OnUndo(model, *_requestDto);
  }

  bool CancelImpl() override {
    if (!_isCancellable) return false;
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
    auto guard = _modelService->EditOrUseCurrent();
    IGameplayModel& model = *guard.Model();
    bool light = false;
    try {
      _normalizer->Normalize(model, false);
      _requestDto = OnStarting(model);
      _normalizer->SetMode(model, NormalizationMode::Light, true);
      light = true;
      _normalizer->Normalize(model, false);
    } catch (...) {
      // Nothing is sent, so no reply or undo will end light mode: it ends here, before the slot
      // is left (an item that starts then switches it on for itself). The command leaves the
      // running slot without an undo, and the transport makes the failure its error.
      if (light) _normalizer->SetMode(model, NormalizationMode::Full, true);
      LeaveRunningSlot(guard);
      throw;
    }
    return std::make_shared<CmdInput>(*_requestDto, url, serverMethod, httpMethod, outputCached);
  }

  OkStatus OnOk(const std::shared_ptr<CmdOutput>& output) override {
    auto guard = _modelService->Edit();
    IGameplayModel& model = *guard.Model();
    SpUserWrapper& user = model.User();
    TResponseDto& reply = output->Value;
    if (_requestDto->UserChanges) {
      user.ChangesSent(*_requestDto->UserChanges, reply.UserChangesResponse);
    }
    switch (user.ProcessResponse(reply)) {
      case ResponseKind::Partial:
        _normalizer->SetMode(model, NormalizationMode::Full, true);
        OnOkPartial(model, *_requestDto, reply);
        user.UpdateLastActivityTime();
        break;
      case ResponseKind::Full:
        _normalizer->SetMode(model, NormalizationMode::Full, false);
        OnOkFull(model, *_requestDto, reply);
        break;
      default:
        throw base::InvalidOperationException("Unknown response kind");
    }
    _normalizer->Normalize(model, false);
    // The next command's request goes to the transport before this command's success callbacks.
    _cmdQueue->ExecutePendingCommand(guard);
    return OkStatus::Default;
  }

  // A transport failure, a server fault, or a failure while building the request or handling
  // the reply: the running command is undone and the waiting ones are cancelled (a failed build
  // already left the running slot, so nothing is undone then), the request's unsent changes go
  // back to the model, and the error is routed.
  void OnError(const std::exception_ptr& e) override {
    auto guard = _modelService->EditOrUseCurrent();
    IGameplayModel& model = *guard.Model();
    // A command that left the running slot when its build failed has no turn to hand on: an
    // item that a cancelled item's handler started meanwhile runs on, neither undone nor replaced.
    if (!_leftRunningSlot || !_cmdQueue->IsCommandRunning(guard)) _cmdQueue->UndoCommands(guard);
    if (_requestDto) model.User().ProcessError(*_requestDto, e);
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

  // Nothing of the command was sent: it leaves the running slot without an undo, and the
  // cancellable waiting items are cancelled.
  void LeaveRunningSlot(GameplayGuard guard) {
    _leftRunningSlot = true;
    _cmdQueue->CancelCommands(guard);
  }

  core::Dep<core::IGuardService<IGameplayModel>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IUserLogicCmdQueue> _cmdQueue = core::PullRequired<IUserLogicCmdQueue>();
  std::shared_ptr<TRequestDto> _requestDto;
  bool _isCancellable = true;
  bool _leftRunningSlot = false;
};

}  // namespace game
