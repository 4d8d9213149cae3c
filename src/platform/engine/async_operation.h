#pragma once

// An engine operation that completes over frames (a scene load or unload, a web request): its
// progress from 0 to 1, a done flag, and a completion handler called once on the main thread. A
// routine waits on it as on any wait object.

#include <functional>

#include "platform/engine/routines.h"

namespace platform::engine {

class AsyncOperation : public IWaitStep {
 public:
  using CompletedHandler = std::function<void(AsyncOperation&)>;

  AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  bool IsDone() const noexcept { return _isDone; }
  float Progress() const noexcept { return _progress; }
  bool IsWaiting() override { return !_isDone; }
  // Replaces the handler set before; set once done, it is called at once.
  void SetCompleted(CompletedHandler handler);

 protected:
  // Progress is clamped to [0, 1] and never goes back.
  void SetProgress(float progress);
  // Progress 1, done, then the handler (once).
  void Finish();

  float _progress = 0.0f;
  bool _isDone = false;

 private:
  CompletedHandler _completed;
};

}  // namespace platform::engine
