/*
 * A dedicated thread waits for the due time and posts each run to the executor. Change and Dispose
 * only edit the state under _mutex and notify; the thread's loop then rereads it. A posted run
 * does nothing once the timer is destroyed or disposed.
 */
#include "core/models/timers/threading_timer.h"

#include <utility>

#include "base/exceptions.h"

namespace core {

std::shared_ptr<ThreadingTimer> ThreadingTimer::Create(TimerCallback callback, base::Ticks dueTime,
                                                       base::Ticks period,
                                                       std::shared_ptr<base::IExecutor> executor) {
  if (!callback) throw base::ArgumentNullException("callback");
  if (!executor) throw base::ArgumentNullException("executor");
  std::shared_ptr<ThreadingTimer> timer(
      new ThreadingTimer(std::move(callback), std::move(executor)));
  timer->Change(dueTime, period);
  // Started once the timer is owned: the thread takes weak references to it.
  timer->_thread = std::thread([raw = timer.get()] { raw->RunThread(); });
  return timer;
}

ThreadingTimer::ThreadingTimer(TimerCallback callback, std::shared_ptr<base::IExecutor> executor)
    : _callback(std::move(callback)), _executor(std::move(executor)) {}

ThreadingTimer::~ThreadingTimer() {
  Dispose();
  // Never the timer's own thread: it holds no strong reference to the timer.
  if (_thread.joinable()) _thread.join();
}

bool ThreadingTimer::Change(base::Ticks dueTime, base::Ticks period) {
  {
    std::lock_guard lock(_mutex);
    if (_disposed) throw base::ObjectDisposedException("ThreadingTimer");
    _dueAt.reset();
    if (dueTime >= base::Ticks::zero()) {
      _dueAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(dueTime);
    }
    _period = period;
    ++_changes;
  }
  _changed.notify_one();
  return true;
}

void ThreadingTimer::Dispose() {
  {
    std::lock_guard lock(_mutex);
    if (_disposed) return;
    _disposed = true;
  }
  _changed.notify_one();
}

void ThreadingTimer::RunThread() {
  std::unique_lock lock(_mutex);
  while (!_disposed) {
    if (!_dueAt) {
      _changed.wait(lock);
      continue;
    }
    const uint64_t changes = _changes;
    // True means a Change or Dispose came during the wait, so the loop starts over with the new
    // state; false means the due time passed undisturbed.
    if (_changed.wait_until(lock, *_dueAt, [&] { return _disposed || _changes != changes; })) {
      continue;
    }
    // Due. A period of zero or less makes one run, never a busy re-run.
    _dueAt.reset();
    if (_period > base::Ticks::zero()) {
      // Counted from now, not from the previous due time, so lateness adds up: due at 100 ms,
      // woken at 103, a 100 ms period gives 203.
      _dueAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(_period);
    }
    // Unlocked so that an executor running the job inline would not deadlock on _mutex in
    // RunCallback.
    lock.unlock();
    _executor->Post([weak = weak_from_this()] {
      if (auto timer = weak.lock()) timer->RunCallback();
    });
    lock.lock();
  }
}

void ThreadingTimer::RunCallback() noexcept {
  {
    std::lock_guard lock(_mutex);
    if (_disposed) return;
  }
  // Called without the lock, because the callback may call Change or Dispose, which take _mutex.
  detail::RunTimerCallback(_callback, *this);
}

}  // namespace core
