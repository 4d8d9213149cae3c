#include "core/models/network/network_cmd_coordinator.h"

#include <algorithm>

#include "base/thread_pool.h"
#include "logging/log_manager.h"

namespace core {

namespace {
logging::ILog& Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("NetworkCmdCoordinator");
  return log;
}
}  // namespace

bool NetworkCmdCoordinator::TryAddCommand(const std::shared_ptr<INetworkCmd>& command) noexcept {
  try {
    std::lock_guard lock(_syncObject);
    if (_aborting.load()) return false;
    _runningCommands.push_back(command);
    _abortEvent->Reset();
  } catch (...) {
    Log().Error("TryAddCommand() exception", std::current_exception());
  }
  return true;
}

void NetworkCmdCoordinator::RemoveCommand(const INetworkCmd& command) noexcept {
  try {
    std::shared_ptr<INetworkCmd> removed;  // released outside the lock
    {
      std::lock_guard lock(_syncObject);
      auto found = std::find_if(_runningCommands.begin(), _runningCommands.end(),
                                [&](const auto& c) { return c.get() == &command; });
      if (found != _runningCommands.end()) {
        removed = std::move(*found);
        _runningCommands.erase(found);
        if (_runningCommands.empty()) _abortEvent->Set();
      }
    }
    if (!removed) Log().Error("CmdCoordinator.RemoveCommand: can't remove command from list");
  } catch (...) {
    Log().Error("RemoveCommand() exception", std::current_exception());
  }
}

base::Task NetworkCmdCoordinator::AbortCommands() noexcept {
  try {
    std::vector<std::shared_ptr<INetworkCmd>> commands;
    {
      std::lock_guard lock(_syncObject);
      _aborting.store(true);
      commands = _runningCommands;
    }
    for (const auto& command : commands) command->Abort();
    base::TaskCompletionSource done;
    base::ThreadPool::Shared().QueueUserWorkItem([event = _abortEvent, done]() mutable {
      if (!event->WaitOne(Timeout)) Log().Error("CmdCoordinator.AbortCommands: timed out");
      done.TrySetResult();
    });
    return done.GetTask();
  } catch (...) {
    Log().Error("AbortCommands() exception", std::current_exception());
    return base::Task::Completed();
  }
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

void NetworkCmdAborter::GetServices(Services& services) {
  Service::GetServices(services);
  services.PullRequired(_coordinator);
}

base::Task NetworkCmdAborter::OnUninitialize() { return _coordinator->AbortCommands(); }

}  // namespace core
