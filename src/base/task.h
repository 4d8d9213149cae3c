#pragma once

// A small void task: a completion handle that ends once, successfully or with an exception, and
// runs continuations when it ends. Continuations run on the thread that completes the task, or
// inline on the attaching thread when the task has already completed. No user code ever runs
// under the task's own lock.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace base {

namespace detail {
struct TaskState;
}

// A cheap copyable handle to shared task state. There is no empty Task: "no task" is
// std::optional<Task>.
class Task {
 public:
  using Continuation = std::function<void(const Task& antecedent)>;

  static Task Completed();
  static Task FromException(std::exception_ptr exception);

  // Thread-safe; a true answer orders everything the completing thread did before completion
  // before the caller's next steps.
  bool IsCompleted() const noexcept;
  bool IsFaulted() const noexcept;
  // The failure, or nullptr while pending or when completed successfully.
  std::exception_ptr Exception() const noexcept;

  // Runs `continuation` once this task has completed. The returned task completes after the
  // continuation returns and is faulted with whatever it throws.
  Task ContinueWith(Continuation continuation) const;

  // Blocks until the task has completed; a fault is not rethrown (see IsFaulted()).
  void Wait() const;
  // As Wait(), at most `timeout` long; false when the task still is pending.
  bool Wait(std::chrono::milliseconds timeout) const;

 private:
  friend class TaskCompletionSource;
  explicit Task(std::shared_ptr<detail::TaskState> state) noexcept;

  std::shared_ptr<detail::TaskState> _state;
};

// The producer side of a Task. Copies share one task.
class TaskCompletionSource {
 public:
  TaskCompletionSource();

  Task GetTask() const noexcept;

  // Complete the task unless it already has completed; false when it had. Continuations run on
  // the calling thread before these return.
  bool TrySetResult();
  bool TrySetException(std::exception_ptr exception);
  // As the Try forms; an already completed task is an InvalidOperationException.
  void SetResult();
  void SetException(std::exception_ptr exception);

 private:
  std::shared_ptr<detail::TaskState> _state;
};

}  // namespace base
