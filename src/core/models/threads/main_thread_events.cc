/*
 * Runs actions on the main thread: at once when the caller is already there, otherwise from a
 * locked queue that Dispatch empties. An exception thrown by an action is logged in Invoke and
 * goes no further. DispatchLast closes the queue, after which Enqueue logs and discards what it is
 * given.
 */
#include "core/models/threads/main_thread_events.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace core {

namespace {

logging::ILog& MainThreadEventsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<MainThreadEvents>();
  return log;
}

}  // namespace

MainThreadEvents::MainThreadEvents(std::shared_ptr<IMainThread> mainThread)
    : _mainThread(std::move(mainThread)) {}

void MainThreadEvents::DispatchOrEnqueue(std::string_view tag, Action action) {
  if (!action) throw base::ArgumentNullException("action");
  if (_mainThread->IsCurrent()) {
    // Runs ahead of actions already queued, so order holds only among the enqueued ones.
    Invoke(tag, action);
  } else {
    Enqueue(tag, std::move(action));
  }
}

void MainThreadEvents::Enqueue(std::string_view tag, Action a) {
  if (!a) throw base::ArgumentNullException("a");
  PendingAction pending{std::string(tag), std::move(a)};
  {
    std::lock_guard lock(_lock);
    if (!_closed) {
      _actions.push_back(std::move(pending));
      return;
    }
  }
  LogDropped(pending.tag);  // the action goes with `pending`, outside the lock
}

void MainThreadEvents::DispatchLast() {
  Dispatch();
  std::vector<PendingAction> dropped;  // queued by the last batch
  {
    std::lock_guard lock(_lock);
    // Closing and taking the queue share one lock, so a racing Enqueue either lands in `dropped`
    // or finds _closed set, and is logged both ways.
    _closed = true;
    dropped.swap(_actions);
  }
  for (const auto& pending : dropped) LogDropped(pending.tag);
}

void MainThreadEvents::LogDropped(std::string_view tag) {
  MainThreadEventsLog().WarnFormat("{0}: queued after the main thread's last dispatch, dropped",
                                   std::string(tag));
}

void MainThreadEvents::Dispatch() {
  std::vector<PendingAction> batch;
  {
    std::lock_guard lock(_lock);
    if (_actions.empty()) return;
    // The batch runs unlocked, so its actions may enqueue more: if A queues B, B waits for the
    // next dispatch.
    batch.swap(_actions);
  }
  // Only a failure of the failure's own logging is caught here; the rest of the batch is dropped.
  logging::CatchAndLog(
      MainThreadEventsLog(),
      [&] {
        for (const auto& pending : batch) Invoke(pending.tag, pending.action);
      },
      "Dispatch");
}

void MainThreadEvents::Invoke(std::string_view tag, const Action& action) {
  // Caught per action, so one failure does not stop the rest of the batch.
  try {
    action();
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    MainThreadEventsLog().Error(
        base::Format("{0}: action thrown exception - {1}", tag, base::ExceptionMessage(failure)),
        failure);
  }
}

}  // namespace core
