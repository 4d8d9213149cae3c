#pragma once

// Keeps the running network commands that asked to be coordinated, so that a quit or restart
// can abort them all and wait a bounded time for them to end. From the moment the abort begins,
// coordinated commands are refused and their results dropped; aborting is final for the object
// (a restart makes a new coordinator).
//
// Commands register on their executing threads and unregister on the transport's; the list and
// the flag change under the lock, the flag is also read without it. Abort calls are made outside
// the lock. The abort's task completes on the injected executor, never on the aborting thread:
// when the last command unregisters, or when a one-shot timer of Timeout fires; no thread
// blocks while it waits.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/executor.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/models/commands/network_cmd.h"
#include "core/models/timers/timer_interfaces.h"

namespace core {

class NetworkCmdCoordinator : public Service {
 public:
  // The longest wait for running commands after an abort.
  static constexpr std::chrono::milliseconds Timeout{10000};

  NetworkCmdCoordinator() = default;

  bool IsAborting() const noexcept { return _aborting.load(); }

  // Registers a starting command; false once an abort has begun.
  bool TryAddCommand(const std::shared_ptr<INetworkCmd>& command) noexcept;
  // Unregisters a finished command; one not in the list is logged as an error.
  void RemoveCommand(const INetworkCmd& command) noexcept;
  // Aborts every registered command; the task completes when all have unregistered or Timeout
  // has passed ("CmdCoordinator.AbortCommands: timed out" is logged then). Needs the injected
  // services: uninitialised, it logs "AbortCommands() exception" and answers a completed task.
  base::Task AbortCommands() noexcept;
  // The tags of the registered commands, in registration order.
  std::vector<std::string> GetRunningCommands() const;

 protected:
  void GetServices(Services& services) override;

 private:
  // One AbortCommands task still waiting for the commands, with its bound.
  struct AbortWait {
    base::TaskCompletionSource done;
    std::shared_ptr<ITimer> timer;
  };

  // Completes the waits on the executor, each once.
  void CompleteOnExecutor(std::vector<std::shared_ptr<AbortWait>> waits);

  Dep<base::IExecutor> _executor;
  Dep<ITimerFactory> _timerFactory;
  mutable std::mutex _syncObject;  // guards the fields below
  std::vector<std::shared_ptr<INetworkCmd>> _runningCommands;
  std::vector<std::shared_ptr<AbortWait>> _abortWaits;  // emptied when no command runs
  std::atomic<bool> _aborting{false};
};

// Aborts the coordinated commands when the services are uninitialised, and holds the stop until
// they have ended or the coordinator's timeout has passed. Registered last, so that it is
// uninitialised first.
class NetworkCmdAborter : public Service {
 public:
  NetworkCmdAborter() = default;

 protected:
  void GetServices(Services& services) override;
  base::Task OnUninitialize() override;

 private:
  Dep<NetworkCmdCoordinator> _coordinator;
};

}  // namespace core
