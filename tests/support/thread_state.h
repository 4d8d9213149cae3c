#pragma once

// Lets a test wait, without sleeping for a guessed time, until another thread of the process
// has blocked (on a lock, a condition variable, a semaphore).

#include <sys/types.h>

namespace test_support {

// The kernel's id of the calling thread.
pid_t CurrentKernelThreadId() noexcept;

// Yields until thread `tid` of this process sleeps in the kernel; false when it has not after
// ten seconds or when it no longer exists.
bool WaitUntilBlocked(pid_t tid);

}  // namespace test_support
