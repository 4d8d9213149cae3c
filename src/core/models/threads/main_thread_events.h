#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"

namespace core {

// The queue of tagged actions that any thread may append to and that the main thread runs at the
// start of the next frame. A failing action is logged with its tag and never reaches the thread
// that queued it nor the frame. What is still queued at shutdown runs in MainThread's last
// dispatch; an action queued after it (a reply that comes in after the stop) is dropped with a
// warning naming its tag, so that what it holds (a command and the services it pulled) is
// released.
class MainThreadEvents : public Service, public IMainThreadEvents, public IEvents {
 public:
  explicit MainThreadEvents(std::shared_ptr<IMainThread> mainThread);

  using IMainThreadEvents::Enqueue;  // the forms with arguments

  void DispatchOrEnqueue(std::string_view tag, Action action) override;
  void Enqueue(std::string_view tag, Action a) override;
  // Runs the actions queued before the call, in arrival order, outside the lock: what they (or
  // other threads) queue meanwhile runs at the next dispatch. Main thread.
  void Dispatch() override;
  void DispatchLast() override;

 private:
  struct PendingAction {
    std::string tag;
    Action action;
  };

  // Runs the action; its failure is logged with the tag.
  static void Invoke(std::string_view tag, const Action& action);
  static void LogDropped(std::string_view tag);

  const std::shared_ptr<IMainThread> _mainThread;
  std::mutex _lock;  // guards _actions and _closed
  std::vector<PendingAction> _actions;
  bool _closed = false;  // after the last dispatch
};

}  // namespace core
