#pragma once

// The monitor behind one guard service and the guard bookkeeping around it. Only the outermost
// guard of a thread enters and exits the monitor; nested guards of that thread share its hold.
//
// Threads: the fields below the monitor's own are touched only by the thread that holds the
// monitor, so they need no further lock; _holderThread tells a thread whether it is that holder.
// The deadlock diagnostics are read by a thread that waited in vain, hence their own mutex.
// The state is per service instance, so guards of two model instances on one thread never mix.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "core/models/guards/guard.h"

namespace logging {
class ILog;
}

namespace core::detail {

class GuardMonitor {
 public:
  // `modelName` names the logger, "Guard<modelName>".
  explicit GuardMonitor(std::string_view modelName);
  GuardMonitor(const GuardMonitor&) = delete;
  GuardMonitor& operator=(const GuardMonitor&) = delete;

  // Opens the guard described by `state` (its monitor, model, hashable and kind set): nested in
  // this thread's current guard of the same model, or entering the monitor. False when a try
  // finds the monitor held by another thread; nothing changed then. Throws "Model lock timeout"
  // when a blocking enter times out, and whatever the model's hash throws (nothing held then).
  bool Open(GuardState& state, bool allowNestedGuards, bool tryEnter);
  void Release(GuardState& state) noexcept;

  // The model of this thread's current edit guard, or nullptr.
  const void* CurrentEdit() const noexcept;

  // How many threads wait to enter the monitor: a test hook, so a test can act while a thread is
  // known to wait (its waiting time already running). Any thread.
  int Waiters() const noexcept { return _waiters.load(); }

 private:
  // The model's hash when a guard of this thread opened, and whether it was an edit guard.
  struct Hash {
    int32_t Value;
    bool IsEdit;
  };

  bool IsHolder() const noexcept;
  bool Enter(GuardState& state, bool tryEnter, bool validation);
  // Undoes Enter: restores the previous current guard and leaves the monitor.
  void Exit(const GuardState& state) noexcept;
  bool Lock(bool tryEnter);
  void Unlock() noexcept;
  void RecordHolder();
  void RecordHash(const GuardState& state);
  void ValidateHash(const GuardState& state) noexcept;
  void LogTooSlow(GuardKind kind, int64_t holding, int64_t waiting, bool validation) noexcept;

  logging::ILog& _log;

  // The monitor: re-entrant, with a timed enter (a mutex and condition variable, which the
  // thread sanitizer understands, where the timed pthread mutex is invisible to it).
  std::mutex _lockMutex;
  std::condition_variable _released;
  int _lockCount = 0;            // guarded by _lockMutex
  std::atomic<int> _waiters{0};  // changed under _lockMutex
  std::atomic<std::thread::id> _holderThread{};

  // The holder's state.
  CurrentGuard _current;
  const void* _currentEdit = nullptr;
  base::Stopwatch _swProcessing;
  std::vector<Hash> _hashes;

  // The last acquisition (validation on only), for the deadlock and too-slow texts. Its frames
  // are described only when a text needs them: symbol lookup is too slow for every acquisition.
  mutable std::mutex _diagnosticsMutex;
  int _currentThread = 0;
  std::vector<void*> _currentFrames;
};

}  // namespace core::detail
