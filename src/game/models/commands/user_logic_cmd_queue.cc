/*
 * Gives one item at a time the turn: _executingCmd holds the running item and _pending the rest in
 * arrival order. ExecuteCommand starts an item on an idle queue; each later ExecutePendingCommand
 * moves the front of _pending into that slot, or allows auto refresh again when none waits. Run
 * recovers from a start that throws, and both cancelling operations sift _pending through
 * CancelImpl.
 */
#include "game/models/commands/user_logic_cmd_queue.h"

#include <cstddef>
#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& UserLogicCmdQueueLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("UserLogicCmdQueue");
  return log;
}

}  // namespace

UserLogicCmdQueue::UserLogicCmdQueue(std::shared_ptr<IAutoRefresh> autoRefresh)
    : _autoRefresh(std::move(autoRefresh)) {
  if (!_autoRefresh) throw base::ArgumentNullException("autoRefresh");
}

bool UserLogicCmdQueue::IsCommandRunning(GameplayGuard /*guard*/) const {
  return _executingCmd.load() != nullptr;
}

// The running item is not counted: one running and two waiting give 2.
int32_t UserLogicCmdQueue::GetPendingCount(GameplayGuard /*guard*/) const {
  return static_cast<int32_t>(_pending.size());
}

void UserLogicCmdQueue::ExecuteCommand(GameplayGuard guard, Item cmd) {
  if (!cmd) throw base::ArgumentNullException("cmd");
  if (_executingCmd.load()) {
    _pending.push_back(std::move(cmd));
    RaiseChanged();
    return;
  }
  _autoRefresh->SetAllowed(false);
  // Filled before the handlers and Run, so an ExecuteCommand made from inside either finds the
  // queue busy and appends instead of starting a second item.
  _executingCmd.store(cmd);
  RaiseChanged();
  Run(guard, cmd);
}

void UserLogicCmdQueue::ExecutePendingCommand(GameplayGuard guard) {
  Item next;
  if (!_pending.empty()) {
    next = std::move(_pending.front());
    _pending.erase(_pending.begin());
  }
  _executingCmd.store(next);
  RaiseChanged();
  if (!next) {
    _autoRefresh->SetAllowed(true);
    return;
  }
  Run(guard, next);
}

void UserLogicCmdQueue::CancelCommands(GameplayGuard /*guard*/) {
  _executingCmd.store(nullptr);
  CancelPending();
}

void UserLogicCmdQueue::UndoCommands(GameplayGuard guard) {
  if (Item running = _executingCmd.load()) {
    running->UndoImpl(guard);
    _executingCmd.store(nullptr);
  }
  CancelPending();
  // A cancelled item's handler may have started a new item meanwhile; it keeps running.
  if (!_executingCmd.load()) ExecutePendingCommand(guard);
}

base::Task UserLogicCmdQueue::OnUninitialize() {
  _executingCmd.store(nullptr);
  _pending.clear();
  return Service::OnUninitialize();
}

void UserLogicCmdQueue::Run(GameplayGuard guard, const Item& cmd) {
  std::exception_ptr failure;
  try {
    cmd->ExecuteImpl(guard);
    return;
  } catch (...) {
    // Kept for use after the catch block, because the recovery below can recurse through
    // ExecutePendingCommand into Run.
    failure = std::current_exception();
  }
  UserLogicCmdQueueLog().Error("User command failed to start: " + base::DescribeException(failure));
  // An item that already handed the turn on is no longer the queue's to take out.
  if (_executingCmd.load() != cmd) return;
  _executingCmd.store(nullptr);
  try {
    cmd->CancelImpl();
  } catch (...) {
    UserLogicCmdQueueLog().Error("User command failed to cancel: " +
                                 base::DescribeException(std::current_exception()));
  }
  // With B and C waiting behind a failed item, B starts here; if B throws too, its own Run passes
  // the turn to C.
  ExecutePendingCommand(guard);
}

void UserLogicCmdQueue::RaiseChanged() noexcept {
  try {
    OnChanged.Raise();
  } catch (...) {
    UserLogicCmdQueueLog().Error("OnChanged handler failed: " +
                                 base::DescribeException(std::current_exception()));
  }
}

void UserLogicCmdQueue::CancelPending() {
  // By index: a cancelled item's handler may queue another item, which moves the storage.
  for (size_t i = 0; i < _pending.size();) {
    Item item = _pending[i];
    // CancelImpl may have changed _pending, so the slot is erased only if it still holds this
    // item. From A, B, C with B refusing, A goes at index 0, B is stepped over, C goes at index 1,
    // and B remains.
    if (item->CancelImpl() && i < _pending.size() && _pending[i] == item) {
      _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace game
