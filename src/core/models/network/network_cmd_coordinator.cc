/*
 * Tracks running commands under one lock and, on an abort, tells each to stop and returns a task
 * that ends once the list is empty or a timer fires. The removal of the last command takes the
 * pending waits out and has them completed on the executor. NetworkCmdAborter starts the abort
 * when it is uninitialised.
 */
#include "core/models/network/network_cmd_coordinator.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace core {

namespace {
logging::ILog& NetworkCmdCoordinatorLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("NetworkCmdCoordinator");
  return log;
}
}  // namespace

bool NetworkCmdCoordinator::TryAddCommand(const std::shared_ptr<INetworkCmd>& command) noexcept {
  try {
    std::lock_guard lock(_syncObject);
    // Tested under the lock in which AbortCommands sets the flag and copies the list, so a command
    // is either in that copy or refused here.
    if (_aborting.load()) return false;
    _runningCommands.push_back(command);
  } catch (...) {
    NetworkCmdCoordinatorLog().Error("TryAddCommand() exception", std::current_exception());
  }
  return true;
}

void NetworkCmdCoordinator::RemoveCommand(const INetworkCmd& command) noexcept {
  logging::CatchAndLog(
      NetworkCmdCoordinatorLog(),
      [&] {
        std::shared_ptr<INetworkCmd> removed;  // released outside the lock
        std::vector<std::shared_ptr<AbortWait>> waits;
        {
          std::lock_guard lock(_syncObject);
          auto found = std::find_if(_runningCommands.begin(), _runningCommands.end(),
                                    [&](const auto& c) { return c.get() == &command; });
          if (found != _runningCommands.end()) {
            removed = std::move(*found);
            _runningCommands.erase(found);
            // With two commands left, the first removal leaves the waits alone and the second
            // takes them all; the swap hands each wait to one caller only.
            if (_runningCommands.empty()) waits.swap(_abortWaits);
          }
        }
        if (!removed)
          NetworkCmdCoordinatorLog().Error(
              "CmdCoordinator.RemoveCommand: can't remove command from list");
        if (!waits.empty()) CompleteOnExecutor(std::move(waits));
      },
      "RemoveCommand() exception");
}

base::Task NetworkCmdCoordinator::AbortCommands() noexcept {
  try {
    // Armed before the wait is visible, so whoever completes the wait finds the timer to stop.
    auto wait = std::make_shared<AbortWait>();
    // A one-shot timer: due after 10000 ms, with no repeat. The callback holds the completion
    // source and not the wait, since the wait owns the timer and the two would keep each other
    // alive. It logs only when it is the one that completes the task.
    wait->timer = _timerFactory->Create(
        [done = wait->done](ITimer&) mutable {
          if (done.TrySetResult())
            NetworkCmdCoordinatorLog().Error("CmdCoordinator.AbortCommands: timed out");
        },
        std::chrono::milliseconds(Timeout), std::chrono::milliseconds(-1));
    std::vector<std::shared_ptr<INetworkCmd>> commands;
    bool idle;
    {
      std::lock_guard lock(_syncObject);
      _aborting.store(true);
      commands = _runningCommands;
      idle = commands.empty();
      // Queued in the same locked step as the copy and before any Abort call, so a command that
      // ends at once still finds the wait.
      if (!idle) _abortWaits.push_back(wait);
    }
    // Runs on the copy without the lock, because a command that unregisters from inside Abort
    // would otherwise lock the same non-recursive mutex again.
    for (const auto& command : commands) command->Abort();
    // With nothing running, no removal will come to complete the wait.
    if (idle) CompleteOnExecutor({wait});
    return wait->done.GetTask();
  } catch (...) {
    NetworkCmdCoordinatorLog().Error("AbortCommands() exception", std::current_exception());
    return base::Task::Completed();
  }
}

void NetworkCmdCoordinator::CompleteOnExecutor(std::vector<std::shared_ptr<AbortWait>> waits) {
  _executor->Post([waits = std::move(waits)] {
    for (const auto& wait : waits) {
      wait->timer->Dispose();
      // Does nothing if the timer completed the task first, as after a timeout the wait stays
      // queued until the last command leaves.
      wait->done.TrySetResult();
    }
  });
}

std::vector<std::string> NetworkCmdCoordinator::GetRunningCommands() const {
  std::vector<std::shared_ptr<INetworkCmd>> commands;
  {
    std::lock_guard lock(_syncObject);
    commands = _runningCommands;
  }
  std::vector<std::string> tags;
  tags.reserve(commands.size());
  for (const auto& command : commands) tags.push_back(command->Tag());
  return tags;
}

void NetworkCmdCoordinator::GetServices(Services& services) {
  Service::GetServices(services);
  services.PullRequired(_executor);
  services.PullRequired(_timerFactory);
}

void NetworkCmdAborter::GetServices(Services& services) {
  Service::GetServices(services);
  services.PullRequired(_coordinator);
}

base::Task NetworkCmdAborter::OnUninitialize() { return _coordinator->AbortCommands(); }

}  // namespace core
