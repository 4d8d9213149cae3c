#include "support/task_environment.h"

namespace core::test {

void TaskEnvironment::AdvanceBy(Ticks span) {
  RunUntilIdle();
  _timers.Advance(span);
}

bool TaskEnvironment::RunUntilCompleted(const Task& task, std::chrono::milliseconds bound) {
  // A completion on another thread wakes the wait through the queue.
  task.ContinueWith([executor = _executor](const Task&) { executor->Post([] {}); });
  return RunUntil([&task] { return task.IsCompleted(); }, bound);
}

}  // namespace core::test
