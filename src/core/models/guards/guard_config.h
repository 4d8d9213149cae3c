#pragma once

#include <atomic>
#include <cstdint>

namespace core {

// Process-wide guard settings: set before the first guard opens, not changed while guards are open.
struct GuardConfig {
  // A guard whose waiting time plus holding time exceeds this (strictly) is logged as too slow.
  static constinit inline std::atomic<int32_t> LongWaitingLockMs{300};
  // The longest wait of a blocking guard for the model's monitor.
  static constinit inline std::atomic<int32_t> LockTimeoutMs{10000};
  // True switches off hash validation and the recording of the holder's thread and call stack.
  static constinit inline std::atomic<bool> DisableValidation{false};
};

}  // namespace core
