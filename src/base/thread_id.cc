/*
 * Hands each asking thread the next value of an atomic counter, kept thread-local.
 */
#include "base/thread_id.h"

#include <atomic>

namespace base {

int CurrentThreadId() noexcept {
  static constinit std::atomic<int> last{0};
  thread_local const int id = last.fetch_add(1, std::memory_order_relaxed) + 1;
  return id;
}

}  // namespace base
