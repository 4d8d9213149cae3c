#pragma once

namespace base {

// A small sequential id of the calling thread (1 for the first thread that asks, then 2, ...),
// stable for the thread's life. Used in log texts and deadlock diagnostics.
int CurrentThreadId() noexcept;

}  // namespace base
