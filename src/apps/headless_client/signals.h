#pragma once

// The signals the client answers, as flags its frame loop reads at each frame boundary. The
// handlers only set lock-free atomics; install them before any thread starts.

#include <atomic>

namespace apps {

struct SignalFlags {
  static inline std::atomic<bool> quit{false};     // SIGINT, SIGTERM
  static inline std::atomic<bool> restart{false};  // SIGHUP
  static inline std::atomic<bool> pause{false};    // SIGUSR1
  static inline std::atomic<bool> resume{false};   // SIGUSR2
};

static_assert(std::atomic<bool>::is_always_lock_free);

void InstallSignalHandlers();

}  // namespace apps
