/*
 * Keeps posted tasks in a locked queue and runs them one at a time on the calling thread. Both
 * loops go through RunOne, which releases the lock before the task starts, so a task may post or
 * run the queue itself.
 */
#include "support/queued_executor.h"

#include <utility>

namespace core::test {

namespace {
// A count, not a flag: a nested run goes 1, 2, 1, and the outer task still counts as running.
thread_local int runningTasks = 0;
}  // namespace

bool QueuedExecutor::RunsTaskOnCurrentThread() noexcept { return runningTasks > 0; }

void QueuedExecutor::Post(base::OnceClosure task) {
  std::lock_guard lock(_mutex);
  _queue.push_back(std::move(task));
  _posted.notify_all();  // under the lock: a waiter that returns may destroy the executor
}

size_t QueuedExecutor::RunUntilIdle() {
  size_t ran = 0;
  while (RunOne()) ++ran;
  return ran;
}

bool QueuedExecutor::RunOne() {
  base::OnceClosure task;
  {
    std::lock_guard lock(_mutex);
    if (_queue.empty()) return false;
    task = std::move(_queue.front());
    _queue.pop_front();
  }
  ++runningTasks;
  // The destructor lowers the count even when the task throws.
  struct Leave {
    ~Leave() { --runningTasks; }
  } leave;
  std::move(task)();
  return true;
}

bool QueuedExecutor::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    RunUntilIdle();
    if (done()) return true;
    std::unique_lock lock(_mutex);
    if (!_posted.wait_until(lock, deadline, [this] { return !_queue.empty(); })) {
      lock.unlock();
      // `done` may have come true without a post, so it is asked once more.
      return done();
    }
  }
}

size_t QueuedExecutor::Pending() const {
  std::lock_guard lock(_mutex);
  return _queue.size();
}

}  // namespace core::test
