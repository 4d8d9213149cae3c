#pragma once

// Timers whose callbacks run on the thread pool. Times are base::Ticks (100 ns); whole
// milliseconds go through timer_extensions.h.
//
// A callback must not keep its owner alive: capture a std::weak_ptr to the owner, never `this`
// or a shared_ptr, and return when it has expired. A timer keeps running while it is scheduled,
// whoever holds it, so its owner disposes it; Dispose does not wait for a callback that is
// already running.

#include <functional>
#include <memory>

#include "base/clock.h"

namespace core {

class ITimer {
 public:
  virtual ~ITimer() = default;
  // Arms the timer anew: the next run comes dueTime after the call, then one every period.
  // A period of zero or less makes it a one-shot timer; a negative due time stops it. Returns
  // true; a disposed timer throws ObjectDisposedException.
  virtual bool Change(base::Ticks dueTime, base::Ticks period) = 0;
  // Stops the timer for good; later calls do nothing.
  virtual void Dispose() = 0;
};

// Runs on a thread-pool thread with the timer that fired, so that a one-shot callback can re-arm
// itself. An exception escaping it is logged as an error and goes no further.
using TimerCallback = std::function<void(ITimer& self)>;

class ITimerFactory {
 public:
  virtual ~ITimerFactory() = default;
  // A new timer, already armed as Change(dueTime, period) arms it. An empty callback is
  // ArgumentNullException "callback".
  virtual std::shared_ptr<ITimer> Create(TimerCallback callback, base::Ticks dueTime,
                                         base::Ticks period) = 0;
};

namespace detail {
// Calls callback(self); an escaping exception is logged as an error naming the callback.
void RunTimerCallback(const TimerCallback& callback, ITimer& self) noexcept;
}  // namespace detail

}  // namespace core
