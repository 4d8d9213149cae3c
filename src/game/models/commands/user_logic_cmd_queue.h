#pragma once

// The user command queue: the player's state changes through one user command (or preliminary
// action) at a time. The first item runs at once; the others wait in order until the running
// one hands the turn on; a failure undoes the running item and cancels the waiting ones. The
// long poll is held off (IAutoRefresh::Allowed false) from the moment an item starts on an idle
// queue until the queue is idle again.
//
// Every operation takes the gameplay model's edit guard, which the caller holds: the guard
// serialises the queue across the main thread, the user thread and the transport's completion
// threads, so the next item runs on whichever thread finished the previous one.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/atomic_shared_ptr.h"
#include "base/event_handlers.h"
#include "core/app/service.h"
#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class IAutoRefresh;

using GameplayGuard = core::GuardRef<IGameplayModel>;

// What the queue runs. Called by the queue only, under the guard it is given.
class IUserLogicCmdQueueable {
 public:
  virtual ~IUserLogicCmdQueueable() = default;

  // The item's turn has come: start running.
  virtual void ExecuteImpl(GameplayGuard guard) = 0;
  // Takes the running item's change back.
  virtual void UndoImpl(GameplayGuard guard) = 0;
  // The queue cancels the item before it ran: true, it is cancelled and leaves; false, it stays.
  virtual bool CancelImpl() = 0;
};

class IUserLogicCmdQueue : public virtual core::IService {
 public:
  using Item = std::shared_ptr<IUserLogicCmdQueueable>;

  // Raised, inside the guard, when an item is queued and when the running item changes.
  base::MulticastEvent<> OnChanged;

  virtual bool IsCommandRunning(GameplayGuard guard) const = 0;
  virtual int32_t GetPendingCount(GameplayGuard guard) const = 0;
  // Runs `cmd` now when nothing runs, otherwise queues it.
  virtual void ExecuteCommand(GameplayGuard guard, Item cmd) = 0;
  // The running item has finished: runs the next waiting one, or the queue becomes idle.
  virtual void ExecutePendingCommand(GameplayGuard guard) = 0;
  // Forgets the running item without undoing it and cancels the waiting ones.
  virtual void CancelCommands(GameplayGuard guard) = 0;
  // Undoes the running item, cancels the waiting ones and runs the next one that stays.
  virtual void UndoCommands(GameplayGuard guard) = 0;
};

class UserLogicCmdQueue final : public core::Service, public IUserLogicCmdQueue {
 public:
  explicit UserLogicCmdQueue(std::shared_ptr<IAutoRefresh> autoRefresh);

  bool IsCommandRunning(GameplayGuard guard) const override;
  int32_t GetPendingCount(GameplayGuard guard) const override;
  void ExecuteCommand(GameplayGuard guard, Item cmd) override;
  void ExecutePendingCommand(GameplayGuard guard) override;
  void CancelCommands(GameplayGuard guard) override;
  void UndoCommands(GameplayGuard guard) override;

 protected:
  // Drops every item without notifying it; Allowed stays as it is.
  base::Task OnUninitialize() override;

 private:
  // Runs the item just made the running one. An item whose start throws (before it could reach
  // its own error handling) is taken out and cancelled, and the queue goes on with the next:
  // the failure must never reach the command whose reply handed the turn on, which would undo
  // the wrong command.
  void Run(GameplayGuard guard, const Item& cmd);
  // A failing handler is logged: it must not fail the command whose reply or error handling
  // moved the queue on (its error handling would undo the item that runs now).
  void RaiseChanged() noexcept;
  // Walks the waiting items from the front; those whose CancelImpl answers true leave.
  void CancelPending();

  base::AtomicSharedPtr<IUserLogicCmdQueueable> _executingCmd;
  std::vector<Item> _pending;
  const std::shared_ptr<IAutoRefresh> _autoRefresh;
};

}  // namespace game
