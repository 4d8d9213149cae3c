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
  std::shared_ptr<Worker> woken;
  {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
    if (!_idle.empty()) {
      woken = TakeIdleWorker();
    } else if (_workers.size() < kMaxThreads) {
      StartWorker();
    }
  }
  // Outside the lock, so that the worker does not wake only to wait for it.
  if (woken) woken->wake.notify_one();
}

std::shared_ptr<ThreadPool::Worker> ThreadPool::TakeIdleWorker() {
  auto worker = std::move(_idle.back());
  _idle.pop_back();
  worker->woken = true;
  return worker;
}

std::size_t ThreadPool::IdleWorkers() {
  std::lock_guard lock(_mutex);
  return _idle.size();
}

// Called with _mutex held. The new worker takes the lock before it touches its own entry.
void ThreadPool::StartWorker() {
  auto self = _workers.insert(_workers.end(), std::make_shared<Worker>());
  try {
    (*self)->thread = std::thread(&ThreadPool::RunWorker, this, self);
  } catch (...) {
    // No thread to spare: the item stays queued for the workers there are.
    _workers.erase(self);
    if (_workers.empty()) throw;
  }
}

void ThreadPool::RunWorker(Workers::iterator position) {
  std::unique_lock lock(_mutex);
  Worker* const self = position->get();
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
    _idle.push_back(*position);
    if (!self->wake.wait_for(lock, kIdleTimeout, [self] { return self->woken; })) {
      _idle.erase(std::find(_idle.begin(), _idle.end(), *position));
      if (_workers.size() > ResidentWorkers()) break;
    }
  }
  // A leaving worker joins the one that left before it, so at most one stays unjoined.
  Workers previous;
  previous.swap(_finished);
  _finished.splice(_finished.end(), _workers, position);
  _workerLeft.notify_all();
  lock.unlock();
  for (auto& worker : previous) worker->thread.join();
}

void ThreadPool::Shutdown() {
  Workers finished;
  {
    std::unique_lock lock(_mutex);
    _stopping = true;
    while (!_idle.empty()) TakeIdleWorker()->wake.notify_one();
    _workerLeft.wait(lock, [this] { return _workers.empty(); });
    finished.swap(_finished);
    _stopping = false;
  }
  for (auto& worker : finished) worker->thread.join();
}

}  // namespace base
