/*
 * Compares the calling thread's id with the stored one and throws on mismatch.
 */
#include "base/creator_thread.h"

#include "base/exceptions.h"

namespace base {

void CreatorThread::Check() const {
  if (std::this_thread::get_id() != _id) {
    throw InvalidOperationException("Method must be called on Main Thread");
  }
}

}  // namespace base
