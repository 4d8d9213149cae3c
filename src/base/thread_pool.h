#pragma once

// The process's pool of worker threads. Work items run in queue order on whichever worker is
// free; when an item is queued and no worker is idle, one more worker starts (up to
// kMaxThreads), so items that block for a long time, or wait for one another, never starve the
// queue. An item queued while workers are idle wakes the one that went idle last: its stack and
// data are the warmest, and the others stay asleep (work does not rotate among them). Workers
// above the machine's hardware concurrency leave after kIdleTimeout without work.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/once_callback.h"

namespace base {

class ThreadPool {
 public:
  using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;

  static constexpr std::size_t kMaxThreads = 64;
  static constexpr std::chrono::seconds kIdleTimeout{30};

  // The process-wide pool; never destroyed. Code runs on it through the IExecutor it is given
  // (ProcessExecutor(), thread_pool_executor.h), never by naming it.
  static ThreadPool& Shared();

  // Receives every exception that escapes a work item of any pool, on the worker thread. An
  // empty handler restores the default, one line on stderr. A throwing handler is reported on
  // stderr too; the worker goes on either way.
  static void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);

  ThreadPool() = default;
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  // Queues `work`; never waits for a worker.
  void QueueUserWorkItem(OnceClosure work);

  // Runs the queue empty (items queued meanwhile included) and joins every worker. Work queued
  // afterwards starts workers again.
  void Shutdown();

  // Workers waiting for work now, for tests that need the pool at rest.
  std::size_t IdleWorkers();

 private:
  struct Worker {
    std::thread thread;
    std::condition_variable wake;
    bool woken = false;  // taken off the idle list by a queued item or Shutdown
  };
  // Shared, so that a poster can wake a worker after letting go of the lock while the worker
  // may already have run, left and been joined.
  using Workers = std::list<std::shared_ptr<Worker>>;

  void StartWorker();
  void RunWorker(Workers::iterator self);
  // Under _mutex: takes the most recently idle worker off the idle list, to be notified.
  std::shared_ptr<Worker> TakeIdleWorker();

  std::mutex _mutex;
  std::condition_variable _workerLeft;
  std::deque<OnceClosure> _queue;
  Workers _workers;   // running
  Workers _finished;  // left, not joined yet
  // Workers waiting for work and not yet woken, the most recently idle last. Nodes of _workers.
  std::vector<std::shared_ptr<Worker>> _idle;
  bool _stopping = false;
};

}  // namespace base
