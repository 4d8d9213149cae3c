/*
 * Set() and Reset() change one flag under the mutex, and WaitOne() sleeps until it sees that flag
 * true.
 */
#include "base/reset_event.h"

namespace base::detail {

void ResetEvent::Set() {
  {
    std::lock_guard lock(_mutex);
    _signalled = true;
  }
  if (_autoReset) {
    _changed.notify_one();
  } else {
    _changed.notify_all();
  }
}

void ResetEvent::Reset() {
  std::lock_guard lock(_mutex);
  _signalled = false;
}

bool ResetEvent::WaitOne(std::chrono::milliseconds timeout) {
  std::unique_lock lock(_mutex);
  auto signalled = [this] { return _signalled; };
  if (timeout.count() < 0) {
    _changed.wait(lock, signalled);
  } else if (!_changed.wait_for(lock, timeout, signalled)) {
    return false;
  }
  // Cleared under the same lock that saw it set; two Set() calls before a wait release one waiter.
  if (_autoReset) _signalled = false;
  return true;
}

}  // namespace base::detail
