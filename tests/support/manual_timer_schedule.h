#pragma once

// A timer schedule driven by the test: its clock moves only when the test says, and the runs a
// pass hands over wait in a queue until the test runs them, on the test thread. Timers are made
// on it with CustomTimer::Create(..., manual.Schedule()) or a CustomTimerFactory over
// manual.Schedule(). Any thread may arm and dispose timers; only the test thread runs passes.
// It outlives its timers.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "core/models/timers/timer_schedule.h"
#include "base/clock.h"

namespace core::test {

class ManualTimerSchedule {
 public:
  explicit ManualTimerSchedule(base::Ticks start = std::chrono::seconds(1000));

  TimerSchedule& Schedule() { return _schedule; }
  base::Ticks Now() const { return base::Ticks(_now.load()); }

  // Lets `span` pass as the scheduler thread would see it: a pass at the current time and at
  // every wake-up up to the end of the span, each pass's runs run at once, and a pass again at
  // the same time after runs (they may have re-armed timers). The clock ends at now + span,
  // with a pass there only when a wake-up falls on it; the next Advance starts with one.
  void Advance(base::Ticks span);

  // One pass at the current time; its runs wait until RunHandedOver(). Returns the pass's wait
  // in milliseconds (-1: none).
  int64_t RunPass() { return _schedule.RunPass(); }
  // Runs the runs handed over so far, in order; returns how many ran.
  size_t RunHandedOver();

 private:
  std::atomic<int64_t> _now;
  std::mutex _mutex;  // guards _handedOver
  std::deque<std::function<void()>> _handedOver;
  TimerSchedule _schedule;  // last: made over the fields above
};

}  // namespace core::test
