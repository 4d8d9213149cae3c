#pragma once

// Keeps the running network commands that asked to be coordinated, so that a quit or restart
// can abort them all and wait a bounded time for them to end. From the moment the abort begins,
// coordinated commands are refused and their results dropped; aborting is final for the object
// (a restart makes a new coordinator).
//
// Commands register on their executing threads and unregister on the transport's; the list and
// the flag change under the lock, the flag is also read without it. Abort calls are made outside
// the lock; the wait runs on a pool thread.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/app/service.h"
#include "core/models/commands/network_cmd.h"
#include "base/reset_event.h"
#include "base/task.h"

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
  // has passed.
  base::Task AbortCommands() noexcept;
  // The tags of the registered commands, in registration order.
  std::vector<std::string> GetRunningCommands() const;

 private:
  mutable std::mutex _syncObject;
  std::vector<std::shared_ptr<INetworkCmd>> _runningCommands;
  // Set exactly while no coordinated command runs. Shared with the waiting pool item, and never
  // disposed: late RemoveCommand calls may still set it.
  std::shared_ptr<base::ManualResetEvent> _abortEvent = std::make_shared<base::ManualResetEvent>(true);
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
