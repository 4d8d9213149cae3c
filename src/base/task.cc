/*
 * Task and TaskCompletionSource are handles to one shared state guarded by its mutex. Completion
 * always goes through Complete(), which flips the state once, wakes blocked waiters and then runs
 * the stored continuations in the order they were attached. ContinueWith() stores its continuation
 * or, on a completed state, runs it at once; either way a second source carries the outcome to the
 * returned task.
 */
#include "base/task.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "base/exceptions.h"

namespace base {

namespace detail {

// The mutex guards the other fields. Once `completed` is true, it and `exception` no longer change
// and `continuations` stays empty.
struct TaskState {
  mutable std::mutex mutex;
  std::condition_variable completedChanged;
  bool completed = false;
  std::exception_ptr exception;
  std::vector<Task::Continuation> continuations;
};

}  // namespace detail

namespace {

// Completes the state once; the continuations are moved out under the lock and run after it.
bool Complete(const std::shared_ptr<detail::TaskState>& state, const Task& task,
              std::exception_ptr exception) {
  std::vector<Task::Continuation> continuations;
  {
    std::lock_guard lock(state->mutex);
    // The first completion wins; a later one neither replaces the stored exception nor runs
    // anything.
    if (state->completed) return false;
    state->completed = true;
    state->exception = std::move(exception);
    continuations.swap(state->continuations);
  }
  state->completedChanged.notify_all();
  // A continuation may call back into this task, for instance Exception(), which would deadlock if
  // the mutex were still held.
  for (auto& continuation : continuations) continuation(task);
  return true;
}

constexpr const char* kAlreadyCompleted =
    "An attempt was made to transition a task to a final state when it had already completed.";

}  // namespace

Task::Task(std::shared_ptr<detail::TaskState> state) noexcept : _state(std::move(state)) {}

Task Task::Completed() {
  TaskCompletionSource source;
  source.TrySetResult();
  return source.GetTask();
}

Task Task::FromException(std::exception_ptr exception) {
  TaskCompletionSource source;
  source.SetException(std::move(exception));
  return source.GetTask();
}

bool Task::IsCompleted() const noexcept {
  std::lock_guard lock(_state->mutex);
  return _state->completed;
}

bool Task::IsFaulted() const noexcept { return Exception() != nullptr; }

std::exception_ptr Task::Exception() const noexcept {
  std::lock_guard lock(_state->mutex);
  return _state->exception;
}

Task Task::ContinueWith(Continuation continuation) const {
  TaskCompletionSource next;
  Continuation run = [continuation = std::move(continuation),
                      next](const Task& antecedent) mutable {
    // An exception that left this lambda would escape into Complete() and skip the continuations
    // after it.
    try {
      continuation(antecedent);
    } catch (...) {
      next.TrySetException(std::current_exception());
      return;
    }
    next.TrySetResult();
  };
  {
    // The test and the push share one hold of the lock, so a completion cannot slip in between and
    // leave the continuation unrun.
    std::unique_lock lock(_state->mutex);
    if (!_state->completed) {
      _state->continuations.push_back(std::move(run));
      return next.GetTask();
    }
  }
  run(*this);
  return next.GetTask();
}

void Task::Wait() const {
  std::unique_lock lock(_state->mutex);
  _state->completedChanged.wait(lock, [this] { return _state->completed; });
}

bool Task::Wait(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_state->mutex);
  // A zero or negative timeout just tests the flag; it does not mean "no limit" here.
  return _state->completedChanged.wait_for(lock, timeout, [this] { return _state->completed; });
}

TaskCompletionSource::TaskCompletionSource() : _state(std::make_shared<detail::TaskState>()) {}

Task TaskCompletionSource::GetTask() const noexcept { return Task(_state); }

bool TaskCompletionSource::TrySetResult() { return Complete(_state, GetTask(), nullptr); }

bool TaskCompletionSource::TrySetException(std::exception_ptr exception) {
  // A null exception would complete the task as a success, since IsFaulted() tests only for
  // non-null.
  if (!exception) throw ArgumentNullException("exception");
  return Complete(_state, GetTask(), std::move(exception));
}

void TaskCompletionSource::SetResult() {
  if (!TrySetResult()) throw InvalidOperationException(kAlreadyCompleted);
}

void TaskCompletionSource::SetException(std::exception_ptr exception) {
  if (!TrySetException(std::move(exception))) throw InvalidOperationException(kAlreadyCompleted);
}

}  // namespace base
