/*
 * Passes callables from posting threads to the draining thread through one deque guarded by a
 * mutex. Drain swaps the whole deque out and runs it unlocked, so an action can itself call Post
 * without deadlock, and what it posts lands in the emptied shared deque.
 */
#include "platform/engine/main_thread_queue.h"

#include <exception>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "platform/engine/console.h"

namespace platform::engine {

MainThreadQueue& MainThreadQueue::Shared() {
  static base::NoDestructor<MainThreadQueue> queue;
  return queue.Get();
}

void MainThreadQueue::Post(std::function<void()> action) {
  // Refused here, in the poster's own call, because an empty function would otherwise throw only
  // when drained.
  if (!action) throw base::ArgumentNullException("action");
  std::lock_guard lock(_syncObject);
  _actions.push_back(std::move(action));
  _posted.notify_all();
}

bool MainThreadQueue::WaitForActions(std::chrono::milliseconds timeout) {
  std::unique_lock lock(_syncObject);
  // The predicate absorbs spurious wake-ups and answers at once when an action is already queued.
  // Waiting takes nothing off the queue.
  return _posted.wait_for(lock, timeout, [this] { return !_actions.empty(); });
}

std::size_t MainThreadQueue::Drain() {
  std::unique_lock lock(_syncObject);
  if (_actions.empty()) return 0;  // even an empty deque allocates: none for a frame of nothing
  std::deque<std::function<void()>> actions;
  actions.swap(_actions);
  lock.unlock();
  for (auto& action : actions) {
    try {
      action();
    } catch (...) {
      Console::Error("MainThreadQueue: action thrown exception - " +
                     base::ExceptionMessage(std::current_exception()));
    }
  }
  return actions.size();
}

}  // namespace platform::engine
