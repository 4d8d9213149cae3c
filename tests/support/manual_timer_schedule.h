#pragma once

// A timer schedule driven by the test: its clock moves only when the test says, and the runs a
// pass hands over wait in a QueuedExecutor (its own, or one the test shares with the code under
// test) until the test runs them, on the test thread. Timers are made on it with
// CustomTimer::Create(..., manual.Schedule()) or a CustomTimerFactory over manual.Schedule().
// Any thread may arm and dispose timers; only the test thread runs passes. It outlives its
// timers, and the executor outlives it.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "base/clock.h"
#include "core/models/timers/timer_schedule.h"
#include "support/queued_executor.h"

namespace core::test {

class ManualTimerSchedule {
 public:
  explicit ManualTimerSchedule(base::Ticks start = std::chrono::seconds(1000));
  explicit ManualTimerSchedule(QueuedExecutor& executor,
                               base::Ticks start = std::chrono::seconds(1000));

  TimerSchedule& Schedule() { return _schedule; }
  base::Ticks Now() const { return base::Ticks(_now.load()); }

  // Lets `span` pass as the scheduler thread would see it: a pass at the current time and at
  // every wake-up up to the end of the span, the executor run until idle after each pass, and
  // a pass again at the same time after runs (they may have re-armed timers). The clock ends at
  // now + span, with a pass there only when a wake-up falls on it; the next Advance starts with
  // one.
  void Advance(base::Ticks span);

  // One pass at the current time; its runs wait in the executor until RunHandedOver(). Returns
  // the pass's wait in milliseconds (-1: none).
  int64_t RunPass() { return _schedule.RunPass(); }
  // Runs the executor until idle (the runs handed over so far and whatever they post); returns
  // how many tasks ran.
  size_t RunHandedOver() { return _executor.RunUntilIdle(); }

 private:
  QueuedExecutor _ownExecutor;
  QueuedExecutor& _executor;
  std::atomic<int64_t> _now;
  TimerSchedule _schedule;  // last: made over the fields above
};

}  // namespace core::test
