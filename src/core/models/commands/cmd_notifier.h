#pragma once

// The five once-only callbacks of a command and the order in which the command announces its
// steps. A command created on the main thread gets its callbacks on the main thread (queued for
// the next frame when a step is announced elsewhere); one created on any other thread gets them
// inline on the announcing thread.
//
// A callback that throws is logged and never breaks the command's own steps. An ok callback that
// throws fails the command for its caller: the failure becomes the command's (through the sink
// given at construction) and the error callback runs with it, right after, on the same thread,
// so a caller waiting for ok or error always hears one of them.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/commands/cmd_error_log.h"
#include "core/models/commands/cmd_interfaces.h"
#include "core/models/commands/cmd_state.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "logging/log_manager.h"

namespace core {

// TCmd is the concrete command: an ICmd that derives std::enable_shared_from_this<TCmd> and is
// owned by a shared_ptr when it announces a step. The notifier lives inside it.
template <class TCmd>
class CmdNotifier {
 public:
  using Action = std::function<void(TCmd&)>;
  // Takes the failure of an ok callback as the command's own.
  using FailureSink = std::function<void(std::exception_ptr)>;

  // `cmd` may still be under construction; it is viewed as TCmd only when a step is announced.
  // Both main-thread services are required.
  explicit CmdNotifier(std::enable_shared_from_this<TCmd>& cmd, FailureSink failed = nullptr)
      : _cmd(cmd), _failed(std::move(failed)) {}
  CmdNotifier(const CmdNotifier&) = delete;
  CmdNotifier& operator=(const CmdNotifier&) = delete;

  // Callbacks delivered from now on run on the announcing thread.
  void SwitchToSyncMode() noexcept { _enqueueToMainThread.store(false); }
  // Callbacks delivered from now on run on the main thread.
  void SwitchToMainThread() noexcept { _enqueueToMainThread.store(true); }

  void SetOnCancelled(Action action) {
    Set(&CmdNotifier::_onCancelled, std::move(action), "OnCancelled action is already set.");
  }
  void SetOnStarting(Action action) {
    Set(&CmdNotifier::_onStarting, std::move(action), "OnStarting action is already set.");
  }
  void SetOnOk(Action action) {
    Set(&CmdNotifier::_onOk, std::move(action), "OnOk action is already set.");
  }
  void SetOnError(Action action) {
    Set(&CmdNotifier::_onError, std::move(action), "OnError action is already set.");
  }
  void SetOnFinished(Action action) {
    Set(&CmdNotifier::_onFinished, std::move(action), "OnFinished action is already set.");
  }

  // The announcements. A step announced in the wrong state is logged and changes nothing;
  // otherwise the state changes first and the callback is delivered after.
  void OnCancelled() noexcept {
    Announce(CmdState::Inactive, CmdState::Inactive, &CmdNotifier::_onCancelled,
             "{0}: invalid command state {1}, OnCancelled() expected Inactive.");
  }
  void OnStarting() noexcept {
    Announce(CmdState::Inactive, CmdState::Active, &CmdNotifier::_onStarting,
             "{0}: invalid command state {1}, OnStarting() expected Inactive.");
  }
  void OnOk() noexcept {
    Announce(CmdState::Active, CmdState::Finishing, &CmdNotifier::_onOk,
             "{0}: invalid command state {1}, OnOk() expected Active", &CmdNotifier::_onError);
  }
  void OnError() noexcept {
    Announce(CmdState::Active, CmdState::Finishing, &CmdNotifier::_onError,
             "{0}: invalid command state {1}, OnError() expected Active");
  }
  // Back to Inactive; after its callback every slot is emptied (callbacks already queued to the
  // main thread still run).
  void OnFinished() noexcept {
    if (!Announce(CmdState::Finishing, CmdState::Inactive, &CmdNotifier::_onFinished,
                  "{0}: invalid command state {1}, OnFinished() expected Finishing")) {
      return;
    }
    Action released[5];  // their captures die after the lock: a destructor may use the command
    std::lock_guard lock(_lock);
    released[0].swap(_onCancelled);
    released[1].swap(_onStarting);
    released[2].swap(_onOk);
    released[3].swap(_onError);
    released[4].swap(_onFinished);
  }

  CmdState State() const {
    std::lock_guard lock(_lock);
    return _state;
  }

 private:
  using Slot = Action CmdNotifier::*;

  static logging::ILog& Log() {
    static logging::ILog& log = logging::LogManager::GetLogger<CmdNotifier>();
    return log;
  }

  TCmd& Cmd() const { return static_cast<TCmd&>(_cmd); }

  void Set(Slot slot, Action action, const char* alreadySet) {
    if (!action) throw base::ArgumentNullException("action");
    std::lock_guard lock(_lock);
    if (this->*slot) throw base::InvalidOperationException(alreadySet);
    this->*slot = std::move(action);
  }

  // False when the state was not `expected`. `onFailure`: the slot whose callback runs when this
  // one throws.
  bool Announce(CmdState expected, CmdState next, Slot slot,
                base::FormatString<std::string, CmdState> invalidState,
                Slot onFailure = nullptr) noexcept {
    bool changed = false;
    try {
      CmdState current;
      Action action;
      Action fallback;
      {
        std::lock_guard lock(_lock);
        current = _state;
        changed = current == expected;
        if (changed) {
          _state = next;
          action = this->*slot;
          if (onFailure) fallback = this->*onFailure;
        }
      }
      if (changed) {
        Dispatch(std::move(action), std::move(fallback));
      } else {
        Log().ErrorFormat(invalidState, Cmd().Tag(), current);
      }
    } catch (...) {
      detail::LogCmdError(Log(), "{0}: notification error - {1}", Cmd(), std::current_exception());
    }
    return changed;
  }

  // The lock is not held here: a callback may re-enter the command.
  void Dispatch(Action action, Action onFailure) {
    if (!action) return;
    if (!_enqueueToMainThread.load() || _mainThread->IsCurrent()) {
      Deliver(action, onFailure);
      return;
    }
    // The closure keeps the command, and so this notifier inside it, alive until the main thread
    // has run it; it holds its callbacks, so emptying the slots at finished does not cancel it.
    _mainThreadEvents->Enqueue(
        Cmd().Tag(), [cmd = _cmd.shared_from_this(), self = this, action = std::move(action),
                      onFailure = std::move(onFailure)] { self->Deliver(action, onFailure); });
  }

  // Runs `action`; when it throws, the failure is logged, becomes the command's, and `onFailure`
  // (if any) runs.
  void Deliver(const Action& action, const Action& onFailure) {
    std::exception_ptr failure;
    try {
      action(Cmd());
      return;
    } catch (...) {
      failure = std::current_exception();
    }
    detail::LogCmdError(Log(), "{0}: notification error - {1}", Cmd(), failure);
    if (!onFailure) return;
    try {
      if (_failed) _failed(failure);
      onFailure(Cmd());
    } catch (...) {
      detail::LogCmdError(Log(), "{0}: notification error - {1}", Cmd(), std::current_exception());
    }
  }

  Dep<IMainThread> _mainThread = PullRequired<IMainThread>();
  Dep<IMainThreadEvents> _mainThreadEvents = PullRequired<IMainThreadEvents>();
  std::enable_shared_from_this<TCmd>& _cmd;
  const FailureSink _failed;
  std::atomic<bool> _enqueueToMainThread{_mainThread->IsCurrent()};

  // Guards the state and the slots, never held while a callback runs.
  mutable std::mutex _lock;
  CmdState _state = CmdState::Inactive;
  Action _onCancelled;
  Action _onStarting;
  Action _onOk;
  Action _onError;
  Action _onFinished;
};

}  // namespace core
