#include "base/thread_pool.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "base/atomic_shared_ptr.h"
#include "base/exceptions.h"
#include "base/immortal.h"

namespace base {

namespace {

// Never destroyed: pool threads may still report while static destructors run at exit.
constinit NoDestructor<AtomicSharedPtr<const ThreadPool::UnhandledExceptionHandler>>
    unhandledExceptionHandlerStorage;
AtomicSharedPtr<const ThreadPool::UnhandledExceptionHandler>& unhandledExceptionHandler =
    unhandledExceptionHandlerStorage.Get();

void ReportToStderr(const char* what, const std::exception_ptr& e) noexcept {
  try {
    std::fprintf(stderr, "%s: %s\n", what, ExceptionMessage(e).c_str());
  } catch (...) {
    std::fputs("thread pool: unreportable exception\n", stderr);
  }
}

void ReportUnhandled(const std::exception_ptr& e) noexcept {
  auto handler = unhandledExceptionHandler.load();
  if (!handler) {
    ReportToStderr("Unhandled exception in a thread pool work item", e);
    return;
  }
  try {
    (*handler)(e);
  } catch (...) {
    ReportToStderr("Unhandled exception in the thread pool's exception handler",
                   std::current_exception());
  }
}

std::size_t ResidentWorkers() noexcept {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

}  // namespace

ThreadPool& ThreadPool::Shared() {
  static NoDestructor<ThreadPool> pool;
  return pool.Get();
}

void ThreadPool::SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) {
  unhandledExceptionHandler.store(
      handler ? std::make_shared<const UnhandledExceptionHandler>(std::move(handler)) : nullptr);
}

ThreadPool::~ThreadPool() { Shutdown(); }

void ThreadPool::QueueUserWorkItem(OnceClosure work) {
  std::lock_guard lock(_mutex);
  _queue.push_back(std::move(work));
  if (!_idle.empty()) {
    WakeIdleWorker();
  } else if (_workers.size() < kMaxThreads) {
    StartWorker();
  }
}

// The notification stays under the lock: once the lock is free, a woken worker may run, leave
// and be joined and destroyed by Shutdown, condition variable included.
void ThreadPool::WakeIdleWorker() {
  Worker* worker = _idle.back();
  _idle.pop_back();
  worker->woken = true;
  worker->wake.notify_one();
}

std::size_t ThreadPool::IdleWorkers() {
  std::lock_guard lock(_mutex);
  return _idle.size();
}

// Called with _mutex held. The new worker takes the lock before it touches its own entry.
void ThreadPool::StartWorker() {
  auto self = _workers.emplace(_workers.end());
  try {
    self->thread = std::thread(&ThreadPool::RunWorker, this, self);
  } catch (...) {
    // No thread to spare: the item stays queued for the workers there are.
    _workers.erase(self);
    if (_workers.empty()) throw;
  }
}

void ThreadPool::RunWorker(Workers::iterator self) {
  std::unique_lock lock(_mutex);
  for (;;) {
    if (!_queue.empty()) {
      OnceClosure work = std::move(_queue.front());
      _queue.pop_front();
      lock.unlock();
      try {
        std::move(work)();
      } catch (...) {
        ReportUnhandled(std::current_exception());
      }
      work = nullptr;  // the item's captures die outside the lock
      lock.lock();
      continue;
    }
    if (_stopping) break;
    // A finishing worker looks at the queue before it goes idle, so a worker woken for an item
    // may find it taken already; it then goes back to the top of the idle list.
    self->woken = false;
    _idle.push_back(&*self);
    if (!self->wake.wait_for(lock, kIdleTimeout, [&self] { return self->woken; })) {
      _idle.erase(std::find(_idle.begin(), _idle.end(), &*self));
      if (_workers.size() > ResidentWorkers()) break;
    }
  }
  // A leaving worker joins the one that left before it, so at most one stays unjoined.
  Workers previous;
  previous.swap(_finished);
  _finished.splice(_finished.end(), _workers, self);
  _workerLeft.notify_all();
  lock.unlock();
  for (auto& worker : previous) worker.thread.join();
}

void ThreadPool::Shutdown() {
  Workers finished;
  {
    std::unique_lock lock(_mutex);
    _stopping = true;
    while (!_idle.empty()) WakeIdleWorker();
    _workerLeft.wait(lock, [this] { return _workers.empty(); });
    finished.swap(_finished);
    _stopping = false;
  }
  for (auto& worker : finished) worker.thread.join();
}

}  // namespace base
