#include "support/task_environment.h"

namespace core::test {

void TaskEnvironment::AdvanceBy(base::Ticks span) {
  RunUntilIdle();
  _timers.Advance(span);
}

bool TaskEnvironment::RunUntilCompleted(const base::Task& task, std::chrono::milliseconds bound) {
  // A completion on another thread wakes the wait through the queue.
  task.ContinueWith([executor = _executor](const base::Task&) { executor->Post([] {}); });
  return RunUntil([&task] { return task.IsCompleted(); }, bound);
}

}  // namespace core::test
