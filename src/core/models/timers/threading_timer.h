#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/executor.h"
#include "base/thread_pool_executor.h"
#include "core/models/timers/timer_interfaces.h"

namespace core {

// A timer with a thread of its own that waits for the due time and then hands the callback to
// its executor (the process's, as the platform's system timer uses the pool). Its callbacks hold it
// only weakly: a run that starts after the last owner let go of the timer does nothing. The
// destructor stops the thread and joins it.
class ThreadingTimer final : public ITimer, public std::enable_shared_from_this<ThreadingTimer> {
 public:
  // An armed timer, as Change(dueTime, period) arms it. An empty callback is
  // ArgumentNullException "callback".
  static std::shared_ptr<ThreadingTimer> Create(
      TimerCallback callback, base::Ticks dueTime, base::Ticks period,
      std::shared_ptr<base::IExecutor> executor = base::ProcessExecutor());
  ~ThreadingTimer() override;

  // Any thread, callbacks included. A disposed timer is ObjectDisposedException.
  bool Change(base::Ticks dueTime, base::Ticks period) override;
  // Stops the timer; a run already handed to the pool does not start. Does not wait for a
  // running callback.
  void Dispose() override;

 private:
  using Clock = std::chrono::steady_clock;

  ThreadingTimer(TimerCallback callback, std::shared_ptr<base::IExecutor> executor);

  void RunThread();
  void RunCallback() noexcept;

  const TimerCallback _callback;
  const std::shared_ptr<base::IExecutor> _executor;
  std::mutex _mutex;  // guards the fields below
  std::condition_variable _changed;
  std::optional<Clock::time_point> _dueAt;  // none while stopped
  base::Ticks _period{0};
  uint64_t _changes = 0;  // counts Change calls, so the thread sees every re-arm
  bool _disposed = false;
  std::thread _thread;
};

}  // namespace core
