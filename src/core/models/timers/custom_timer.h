#pragma once

#include <atomic>
#include <memory>

#include "core/models/timers/timer_interfaces.h"
#include "core/models/timers/timer_schedule.h"

namespace core {

// A timer of a TimerSchedule: its callback runs on the schedule's executor (the thread pool).
// While it is scheduled, the schedule holds it; a run handed to the pool holds it until it ends.
// A periodic run is handed over one period after the previous one was, whether or not that one
// has finished, so runs can overlap when a run takes longer than the period.
class CustomTimer final : public ITimer, public std::enable_shared_from_this<CustomTimer> {
 public:
  // An armed timer, as Change(dueTime, period) arms it. An empty callback is
  // ArgumentNullException "callback".
  static std::shared_ptr<CustomTimer> Create(TimerCallback callback, base::Ticks dueTime,
                                             base::Ticks period,
                                             TimerSchedule& schedule = TimerSchedule::Process());

  // Any thread, callbacks included. A disposed timer is ObjectDisposedException "Object disposed".
  bool Change(base::Ticks dueTime, base::Ticks period) override;
  // Unschedules the timer; a run already handed to the pool does not start. Does not wait for a
  // running callback.
  void Dispose() override;

 private:
  friend class TimerSchedule;

  CustomTimer(TimerCallback callback, TimerSchedule& schedule);

  // The pool job of one run.
  void Run() noexcept;

  TimerSchedule& _schedule;
  const TimerCallback _callback;
  // Guarded by the schedule's lock:
  base::Ticks _period{0};      // the due time right after Change, the period after each run
  base::Ticks _nextPeriod{0};  // the period to take over after the next run
  int64_t _willBeInvokedAt = TimerSchedule::kNotScheduled;  // the schedule key
  std::atomic<bool> _disposed{false};                       // read by runs without the lock
};

}  // namespace core
