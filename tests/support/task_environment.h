#pragma once

// Where the code under a transport test runs: a QueuedExecutor, to be registered as the
// IExecutor service and given to the HTTP client, and a ManualTimerSchedule whose runs it
// queues. Everything runs on the test thread when the test says, so a test asserts exactly
// what has happened: RunUntilIdle() runs what is queued, AdvanceBy(span) lets virtual time
// pass, and RunUntil(done) is the one bounded wait, for real I/O (the loopback server and the
// client's IO thread post into the executor).

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "base/clock.h"
#include "base/task.h"
#include "support/manual_timer_schedule.h"
#include "support/queued_executor.h"

namespace core::test {

class TaskEnvironment {
 public:
  TaskEnvironment() = default;
  TaskEnvironment(const TaskEnvironment&) = delete;
  TaskEnvironment& operator=(const TaskEnvironment&) = delete;

  const std::shared_ptr<QueuedExecutor>& Executor() const noexcept { return _executor; }
  ManualTimerSchedule& Timers() noexcept { return _timers; }

  // Runs what is queued, and what that queues, until nothing is.
  size_t RunUntilIdle() { return _executor->RunUntilIdle(); }
  // Runs until idle, then lets `span` of virtual time pass: the due timers fire at their due
  // times, and the executor runs until idle after each firing.
  void AdvanceBy(base::Ticks span);
  // Whether a timer of the schedule is armed (one pass at the current time; nothing is due
  // between passes of AdvanceBy).
  bool TimerArmed() { return _timers.RunPass() >= 0; }
  // The bounded wait for I/O: runs tasks as they come until `done` holds; false when `bound`
  // passed first.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    return _executor->RunUntil(done, bound);
  }
  // As RunUntil, until `task` has completed (on whatever thread completes it).
  bool RunUntilCompleted(const base::Task& task,
                         std::chrono::milliseconds bound = std::chrono::seconds(10));

 private:
  const std::shared_ptr<QueuedExecutor> _executor = std::make_shared<QueuedExecutor>();
  ManualTimerSchedule _timers{*_executor};
};

}  // namespace core::test
