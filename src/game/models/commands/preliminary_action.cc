/*
 * Runs an optimistic change as one item of the user command queue: normalize, validate, apply,
 * then put into the player's action queue. ExecuteImpl nests two try blocks, so a failure once
 * applying has begun also asks for a forced refresh, while an earlier one just cancels the waiting
 * items and reports the error. Either way one of the two callbacks gets its chance to run before
 * the turn is handed on.
 */
#include "game/models/commands/preliminary_action.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/boundary.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {

namespace {

// The logger is looked up on first use and the reference kept; initialization of a local static is
// thread-safe.
logging::ILog& PreliminaryActionLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PreliminaryAction");
  return log;
}

// Called after Apply and inside the inner try, so a missing queue also forces the refresh: by then
// the model has changed.
PreliminaryActionsWrapper& QueueOf(IGameplayModel& model) {
  PreliminaryActionsWrapper* queue = model.User().PreliminaryActions();
  if (!queue) throw base::InvalidOperationException("The player's model has no action queue");
  return *queue;
}

}  // namespace

PreliminaryAction::PreliminaryAction()
    : Static(core::PullRequired<IStaticDataService>()),
      Settings(core::PullRequired<ServerSettingsService>()),
      Normalizer(core::PullRequired<INormalizer>()),
      ModelService(core::PullRequired<core::IGuardService<IGameplayModel>>()),
      CmdQueue(core::PullRequired<IUserLogicCmdQueue>()),
      AutoRefreshService(core::PullRequired<IAutoRefresh>()) {}

PreliminaryAction::~PreliminaryAction() = default;

PreliminaryAction& PreliminaryAction::IfOk(OkCallback callback) {
  // An empty callback is refused because an empty member means "not set", both to the check below
  // and to OnOk.
  if (!callback) throw base::ArgumentNullException("callback");
  if (_onOk) throw base::InvalidOperationException("onOk already set");
  _onOk = std::move(callback);
  return *this;
}

PreliminaryAction& PreliminaryAction::IfError(ErrorCallback callback) {
  if (!callback) throw base::ArgumentNullException("callback");
  if (_onError) throw base::InvalidOperationException("onError already set");
  _onError = std::move(callback);
  return *this;
}

void PreliminaryAction::Execute() {
  auto guard = ModelService->EditOrUseCurrent();
  // shared_from_this needs the action to be owned by a shared_ptr already.
  CmdQueue->ExecuteCommand(guard, shared_from_this());
}

void PreliminaryAction::ApplyResponse(IGameplayModel& /*model*/,
                                      const PreliminaryActionResponseDto& /*response*/) {
  throw base::NotSupportedException();
}

void PreliminaryAction::ExecuteImpl(GameplayGuard guard) {
  IGameplayModel& model = *guard.Model();
  bool failed = false;
  try {
    // Taken before Normalize and Apply, so it describes the generator as it stood before either
    // ran.
    _debugDto = DebugInfoDto{model.User().GetRandomHash()};
    _time = Normalizer->Normalize(model, /*lite=*/false);
    Validate(model);
    try {
      Apply(model);
      QueueOf(model).Put(shared_from_this());
    } catch (...) {
      // The model may be half changed: only the server's whole data can set it right.
      AutoRefreshService->SetForceRefreshRequired(true);
      throw;
    }
  } catch (...) {
    failed = true;
    // Cancelled before the error callback runs, so items which that callback queues are not swept
    // away with the old ones.
    CmdQueue->CancelCommands(guard);
    OnError(std::current_exception());
  }
  if (!failed) OnOk();
  // A failed action has left the running slot; an item that its error callback started
  // meanwhile keeps running and hands the turn on itself.
  if (!failed || !CmdQueue->IsCommandRunning(guard)) CmdQueue->ExecutePendingCommand(guard);
}

void PreliminaryAction::UndoImpl(GameplayGuard /*guard*/) {}

bool PreliminaryAction::CancelImpl() {
  OnError(std::make_exception_ptr(base::OperationCanceledException()));
  return true;
}

// The callbacks are dropped once the action has ended: a queued action must not keep its
// command alive until the server confirms it.
void PreliminaryAction::OnOk() noexcept {
  // The exchange empties the member before the call, so a callback runs at most once and its
  // captures are released when this method returns. After a success, a later OnError finds nothing
  // to call.
  OkCallback onOk = std::exchange(_onOk, nullptr);
  _onError = nullptr;
  if (!onOk) return;
  logging::CatchAndLog(
      PreliminaryActionLog(), [&] { onOk(); }, "Error on OnOk()");
}

void PreliminaryAction::OnError(const std::exception_ptr& e) noexcept {
  // Mirrors OnOk: the first outcome clears both callbacks, so an action cancelled while waiting
  // reports its cancellation once and never a success.
  ErrorCallback onError = std::exchange(_onError, nullptr);
  _onOk = nullptr;
  if (!onError) return;
  logging::CatchAndLog(
      PreliminaryActionLog(), [&] { onError(e); }, "Error on OnError()");
}

}  // namespace game
