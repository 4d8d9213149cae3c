#pragma once

// An executor the test drives: posted tasks wait in a queue until the test runs them, on the
// test thread, in posting order. Any thread may post (the HTTP client's IO thread does); only
// the test thread runs tasks, and a running task may itself run the queue (nested). While a
// task runs, the thread counts as a worker of the executor, not as the main thread
// (FakeMainThread asks RunsTaskOnCurrentThread()), as a pool thread would.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "base/executor.h"

namespace core::test {

class QueuedExecutor final : public base::IExecutor {
 public:
  void Post(base::OnceClosure task) override;

  // Runs queued tasks, and those they post, until none is queued; answers how many ran.
  size_t RunUntilIdle();
  // Runs the oldest queued task only; false when none is queued.
  bool RunOne();
  // For real I/O (loopback sockets): runs tasks as they come until `done` holds, waiting for
  // posts from other threads at most `bound` in all; `done` is asked whenever the queue is
  // empty. False when the bound passed first.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds bound = std::chrono::seconds(10));
  size_t Pending() const;
  // Whether the calling thread is running a task of some QueuedExecutor.
  static bool RunsTaskOnCurrentThread() noexcept;

 private:
  mutable std::mutex _mutex;  // guards _queue
  std::condition_variable _posted;
  std::deque<base::OnceClosure> _queue;
};

}  // namespace core::test
