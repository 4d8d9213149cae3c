/*
 * Remembers the thread that initialised it, which IsCurrent needs before it can answer, and passes
 * each dispatch on to the registered event sources until uninitialising runs their last one.
 */
#include "core/models/threads/main_thread.h"

#include <utility>

#include "base/exceptions.h"

namespace core {

bool MainThread::IsCurrent() const {
  const std::thread::id mainThread = _mainThread.load(std::memory_order_acquire);
  if (mainThread == std::thread::id())
    throw base::InvalidOperationException("MainThread is not set");
  return mainThread == std::this_thread::get_id();
}

void MainThread::AddEvents(std::shared_ptr<IEvents> events) {
  _events.push_back(std::move(events));
}

void MainThread::Dispatch() {
  for (const auto& events : _events) events->Dispatch();
}

base::Task MainThread::OnInitialize() {
  std::thread::id none;
  // Compares and sets in one step, so of two racing initialisers one records its id and the other
  // throws.
  if (!_mainThread.compare_exchange_strong(none, std::this_thread::get_id(),
                                           std::memory_order_acq_rel)) {
    throw base::InvalidOperationException("MainThreadId is already set");
  }
  return base::Task::Completed();
}

base::Task MainThread::OnUninitialize() {
  // The sources are forgotten even when one of them fails in this last dispatch.
  const auto events = std::exchange(_events, {});
  // The recorded thread id is kept, so actions run by this last dispatch can still ask IsCurrent.
  for (const auto& source : events) source->DispatchLast();
  return base::Task::Completed();
}

}  // namespace core
