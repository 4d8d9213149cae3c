#include "base/executor.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

namespace base {

namespace {

// The sequences whose tasks the calling thread runs, innermost first (an inline run may nest
// one sequence's task inside another's).
struct CurrentSequence {
  const SequencedExecutor* sequence;
  const CurrentSequence* outer;
};
thread_local const CurrentSequence* currentSequence = nullptr;

}  // namespace

std::shared_ptr<SequencedExecutor> SequencedExecutor::Create(
    std::shared_ptr<IExecutor> underlying) {
  if (!underlying) throw std::invalid_argument("SequencedExecutor needs an executor");
  return std::shared_ptr<SequencedExecutor>(new SequencedExecutor(std::move(underlying)));
}

SequencedExecutor::SequencedExecutor(std::shared_ptr<IExecutor> underlying)
    : _underlying(std::move(underlying)) {}

void SequencedExecutor::Post(OnceClosure task) {
  std::lock_guard lock(_mutex);
  Enqueue(std::move(task));
}

void SequencedExecutor::Enqueue(OnceClosure task) {
  _queue.push_back(std::move(task));
  if (_running) return;
  _running = true;
  try {
    Schedule();
  } catch (...) {
    _queue.pop_back();
    throw;
  }
}

void SequencedExecutor::RunOrPost(OnceClosure task) {
  {
    std::lock_guard lock(_mutex);
    if (_running || !_queue.empty()) {
      Enqueue(std::move(task));
      return;
    }
    _running = true;
  }
  // Whatever the task posts meanwhile is handed to the underlying executor afterwards, so the
  // calling thread only ever runs the one task it brought.
  struct Release {
    SequencedExecutor& self;
    ~Release() {
      std::lock_guard lock(self._mutex);
      if (self._queue.empty()) {
        self._running = false;
        return;
      }
      try {
        self.Schedule();
      } catch (...) {
        self._running = false;  // nothing runs the queue now; the next post tries again
      }
    }
  } release{*this};
  RunTask(task);
}

bool SequencedExecutor::RunsTasksInCurrentSequence() const noexcept {
  for (auto* current = currentSequence; current; current = current->outer) {
    if (current->sequence == this) return true;
  }
  return false;
}

void SequencedExecutor::Schedule() {
  try {
    _underlying->Post([self = shared_from_this()] { self->Drain(); });
  } catch (...) {
    _running = false;
    throw;
  }
}

void SequencedExecutor::Drain() {
  for (;;) {
    OnceClosure task;
    {
      std::lock_guard lock(_mutex);
      if (_queue.empty()) {
        _running = false;
        return;
      }
      task = std::move(_queue.front());
      _queue.pop_front();
    }
    try {
      RunTask(task);
    } catch (...) {
      // The rest of the queue goes on in a task of its own; the exception goes on to the
      // underlying executor's handler.
      std::lock_guard lock(_mutex);
      if (_queue.empty()) {
        _running = false;
      } else {
        try {
          Schedule();
        } catch (...) {
          // Schedule has cleared the running flag, so the next post starts the queue again;
          // the task's own exception is the one passed on.
        }
      }
      throw;
    }
  }
}

void SequencedExecutor::RunTask(OnceClosure& task) {
  const CurrentSequence current{this, currentSequence};
  currentSequence = &current;
  struct Restore {
    const CurrentSequence* outer;
    ~Restore() { currentSequence = outer; }
  } restore{current.outer};
  std::move(task)();
}

void AssertOnSequence([[maybe_unused]] const SequencedExecutor& sequence) noexcept {
#ifndef NDEBUG
  if (!sequence.RunsTasksInCurrentSequence()) {
    std::fputs("Sequence check failed: the code runs outside its sequence\n", stderr);
    std::abort();
  }
#endif
}

}  // namespace base
