#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/clock.h"
#include "base/executor.h"
#include "base/reset_event.h"

namespace core {

class CustomTimer;

// The due times of a set of CustomTimers, sorted, with one entry per timer. A pass hands each
// due timer's run to the executor and re-arms the periodic ones. The process's schedule runs its
// passes on one background thread that sleeps until the next entry is due or the first entry
// changes; a schedule made by a test has no thread and runs a pass when the test calls RunPass.
// A schedule outlives its timers.
class TimerSchedule {
 public:
  // Now in ticks, from a monotonic clock.
  using Clock = std::function<int64_t()>;

  // Due runs are posted to `executor` (in tests, one the test drives), which outlives the
  // schedule.
  TimerSchedule(Clock nowTicks, base::IExecutor& executor);
  TimerSchedule(const TimerSchedule&) = delete;
  TimerSchedule& operator=(const TimerSchedule&) = delete;

  // The schedule of the process's timers: TickCount64() in ticks, runs on ProcessExecutor(), its
  // thread started on first use; never destroyed.
  static TimerSchedule& Process();

  // One pass: every entry due by now (read once) is taken out and its run handed to the
  // executor, in key order, after the lock is released; periodic timers are inserted again, one
  // period after a fresh reading of the clock. Returns how long the scheduler may sleep, in
  // whole milliseconds rounded up, until the first entry is due; -1 when there is none (sleep
  // until the next Change). Any thread.
  int64_t RunPass();

  // Whether the work due by now is done: no entry is due and every run handed over has returned
  // (a run that re-armed its timer for a later time leaves nothing due). While an entry is due,
  // it wakes the scheduler thread to hand it over. For a test that moves the clock and waits for
  // what the move made due. Any thread.
  bool Settled();

 private:
  friend class CustomTimer;

  // The key of a timer that is not in the schedule: never armed, stopped, or a one-shot that ran.
  static constexpr int64_t kNotScheduled = std::numeric_limits<int64_t>::max();

  // CustomTimer::Change under the lock: arms `timer` dueTime from now, or leaves it stopped for a
  // negative dueTime. A disposed timer is ObjectDisposedException "Object disposed".
  void Change(const std::shared_ptr<CustomTimer>& timer, base::Ticks dueTime, base::Ticks period);
  // Takes a disposed timer out.
  void Remove(CustomTimer& timer);
  // Under the lock.
  void Unschedule(CustomTimer& timer);
  void Insert(std::shared_ptr<CustomTimer> timer, int64_t now);
  // The scheduler thread's loop; never returns.
  [[noreturn]] void RunForever();

  const Clock _nowTicks;
  base::IExecutor& _executor;
  // The schedule's lock: guards everything below and the timers' schedule fields.
  std::mutex _mutex;
  std::map<int64_t, std::shared_ptr<CustomTimer>> _timers;  // due tick → timer; keys unique
  std::vector<std::shared_ptr<CustomTimer>> _passBuffer;    // a pass's periodic timers
  // The tick by which the scheduler thread wakes by itself (the first entry's due time when it
  // last looked): an entry due later needs no wakeup, so arming a timeout costs none.
  int64_t _wakesBy = std::numeric_limits<int64_t>::max();
  base::AutoResetEvent _sleep{true};  // set when an entry is due before the scheduler wakes
  // Runs handed over that have not returned: raised by passes under the lock, lowered by the
  // runs themselves, which may outlast a schedule made by a test.
  const std::shared_ptr<std::atomic<size_t>> _running = std::make_shared<std::atomic<size_t>>(0);
};

}  // namespace core
