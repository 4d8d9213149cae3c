#pragma once

// The engine's hand-off to its main thread: any thread posts an action, and the frame host
// drains the queue once per frame on the main thread (tests drain it by hand).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform::engine {

class MainThreadQueue {
 public:
  // The process-wide queue; never destroyed.
  static MainThreadQueue& Shared();

  // Any thread.
  void Post(std::function<void()> action);

  // Runs, in order, the actions queued before the call (those they post wait for the next
  // drain) on the calling thread, and answers how many ran. An action's exception is written to
  // the engine console and the drain goes on.
  std::size_t Drain();

  // Blocks until an action is queued, at most `timeout`; false when none came (a test waits so
  // for a completion that comes with I/O).
  bool WaitForActions(std::chrono::milliseconds timeout);

 private:
  std::mutex _syncObject;
  std::condition_variable _posted;
  std::deque<std::function<void()>> _actions;
};

}  // namespace platform::engine
