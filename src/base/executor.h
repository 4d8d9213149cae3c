#pragma once

// Where work runs. An IExecutor runs the tasks posted to it later, on a thread of its own
// choosing; code that needs work done elsewhere is given an executor rather than naming a
// thread pool, so a test can run the same code on an executor it drives itself.
//
// A SequencedExecutor is a sequence over another executor: its tasks run one at a time, in
// posting order, each as a task of the underlying executor (possibly each on another thread).
// Every task sees what the earlier tasks of the sequence did, so state that only the
// sequence's tasks touch needs no lock; AssertOnSequence checks that in debug builds.
//
//   auto sequence = SequencedExecutor::Create(executor);
//   sequence->Post([self] { self->Step(); });       // later, after the tasks before it
//   sequence->RunOrPost([self] { self->Step(); });  // now, here, if the sequence is idle

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "base/once_callback.h"

namespace base {

class IExecutor {
 public:
  virtual ~IExecutor() = default;
  // Queues `task` to run later, never inside this call. Any thread. Throws only when the task
  // cannot be queued at all (no memory, no thread to run it); the task is then dropped.
  virtual void Post(OnceClosure task) = 0;
};

class SequencedExecutor final : public IExecutor,
                                public std::enable_shared_from_this<SequencedExecutor> {
 public:
  // A sequence over `underlying`, which must not be empty. A queued task keeps the sequence
  // alive until it has run.
  static std::shared_ptr<SequencedExecutor> Create(std::shared_ptr<IExecutor> underlying);

  SequencedExecutor(const SequencedExecutor&) = delete;
  SequencedExecutor& operator=(const SequencedExecutor&) = delete;

  // Queues `task` after the sequence's queued tasks. Any thread. An exception escaping a task
  // goes where the underlying executor sends its tasks' exceptions; the sequence goes on.
  void Post(OnceClosure task) override;
  // Runs `task` now, on the calling thread, when the sequence is idle (no task running, none
  // queued), and queues it as Post does otherwise: a step that arrives while the sequence is
  // quiet costs no thread hop, and order is kept either way. From inside a task of this
  // sequence it queues. An exception escaping an inline run reaches the caller.
  void RunOrPost(OnceClosure task);

  // Whether the calling thread is running a task of this sequence (nested sequences included).
  bool RunsTasksInCurrentSequence() const noexcept;

 private:
  explicit SequencedExecutor(std::shared_ptr<IExecutor> underlying);

  // Queues `task` and, unless the sequence is held, hands the queue to the underlying executor;
  // when that fails the task is dropped again and the failure rethrown. Called under _mutex.
  void Enqueue(OnceClosure task);
  // Runs queued tasks until the queue is empty; the sequence is held (_running) throughout.
  void Drain();
  // Runs one task with the sequence marked as the thread's current one.
  void RunTask(OnceClosure& task);
  // Hands the queue to the underlying executor; called with the sequence held.
  void Schedule();

  const std::shared_ptr<IExecutor> _underlying;
  std::mutex _mutex;  // guards the fields below
  std::deque<OnceClosure> _queue;
  bool _running = false;  // a task runs, or a drain is on its way to the underlying executor
};

// Debug builds: aborts with a message unless the calling thread runs a task of `sequence`.
// Release builds: nothing.
void AssertOnSequence(const SequencedExecutor& sequence) noexcept;

}  // namespace base
