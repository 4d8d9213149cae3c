#pragma once

// Signalling events over a mutex and a condition variable. A manual-reset event stays signalled
// until Reset() and releases every waiter; an auto-reset event releases one waiter and turns
// unsignalled again as that waiter leaves.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace base {

namespace detail {

class ResetEvent {
 public:
  ResetEvent(const ResetEvent&) = delete;
  ResetEvent& operator=(const ResetEvent&) = delete;

  void Set();
  void Reset();
  // Waits until signalled or `timeout` has passed (negative: no limit); true when signalled.
  bool WaitOne(std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));

 protected:
  ResetEvent(bool initialState, bool autoReset) noexcept
      : _signalled(initialState), _autoReset(autoReset) {}
  ~ResetEvent() = default;

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _signalled;
  const bool _autoReset;
};

}  // namespace detail

class AutoResetEvent : public detail::ResetEvent {
 public:
  explicit AutoResetEvent(bool initialState) noexcept : ResetEvent(initialState, true) {}
};

class ManualResetEvent : public detail::ResetEvent {
 public:
  explicit ManualResetEvent(bool initialState) noexcept : ResetEvent(initialState, false) {}
};

}  // namespace base
