/*
 * Implements the re-entrant monitor behind a guard service, with the checks and diagnostics around
 * each guard. Open either nests in the calling thread's hold on the same model or goes through
 * Enter and Lock; Release checks the model's hash and lets the guard that owns the lock leave
 * through Exit and Unlock. The hashes form a stack, one entry per guard opened with validation on,
 * so a thread's guards must close in the reverse order of their opening. The current guard, edit
 * mark and hashes are plain fields that rely on the monitor being held.
 */
#include "core/models/guards/guard_monitor.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/stack_trace.h"
#include "base/thread_id.h"
#include "core/models/guards/guard_config.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace core::detail {
namespace {

std::string_view ClassName(GuardKind kind) noexcept {
  return kind == GuardKind::Edit ? "EditGuard" : "ReadGuard";
}

bool ValidationOn() noexcept {
  return !GuardConfig::DisableValidation.load(std::memory_order_relaxed);
}

}  // namespace

void ReleaseGuard(GuardState& state) noexcept { state.monitor->Release(state); }

GuardMonitor::GuardMonitor(std::string_view modelName)
    : _log(logging::LogManager::GetLogger(base::Format("Guard<{0}>", modelName))) {}

bool GuardMonitor::Open(GuardState& state, bool allowNestedGuards, bool tryEnter) {
  // Read once, so that one opening acts on a single answer even if the setting changes meanwhile.
  const bool validation = ValidationOn();
  // IsHolder comes first because _current may be read only by the thread holding the monitor.
  if (IsHolder() && _current.model == state.model) {
    // Nested: shares the outer guard's hold, never touches the monitor or the timing.
    if (!allowNestedGuards) {
      _log.WarnFormat("{0} opened inside {1}", ClassName(state.kind), ClassName(_current.kind));
    }
  } else if (!Enter(state, tryEnter, validation)) {
    return false;
  }
  if (validation) {
    try {
      if (state.ownsLock) RecordHolder();
      RecordHash(state);
    } catch (...) {
      // A nested guard has nothing to undo here: the outer guard still owns the hold, and
      // RecordHash pushes its entry last.
      if (state.ownsLock) Exit(state);
      throw;
    }
  }
  // Set after the steps that can throw, so a failed opening leaves no mark. An edit guard nested
  // in another leaves isEditCurrent false, and its release keeps the outer mark.
  if (state.kind == GuardKind::Edit && _currentEdit == nullptr) {
    _currentEdit = state.model;
    state.isEditCurrent = true;
  }
  return true;
}

void GuardMonitor::Release(GuardState& state) noexcept {
  // A guard that outlived its thread's outer guard finds nothing of its own left.
  if (!IsHolder()) return;
  if (state.isEditCurrent) _currentEdit = nullptr;
  const bool validation = ValidationOn();
  if (validation) ValidateHash(state);
  if (!state.ownsLock) return;
  const int64_t waiting = state.swWaiting.ElapsedMilliseconds();
  const int64_t holding = _swProcessing.ElapsedMilliseconds();
  if (waiting + holding > GuardConfig::LongWaitingLockMs.load(std::memory_order_relaxed)) {
    LogTooSlow(state.kind, holding, waiting, validation);
  }
  // Logging never throws, so the monitor is always left.
  Exit(state);
}

const void* GuardMonitor::CurrentEdit() const noexcept {
  return IsHolder() ? _currentEdit : nullptr;
}

bool GuardMonitor::IsHolder() const noexcept {
  // Only this thread ever stores its own id here, so a relaxed read cannot see it by mistake.
  return _holderThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool GuardMonitor::Enter(GuardState& state, bool tryEnter, bool validation) {
  state.swWaiting.Start();
  if (!Lock(tryEnter)) {
    if (tryEnter) return false;
    if (validation) {
      int lockedThread;
      std::vector<void*> lockedFrames;
      {
        // Copied under the mutex and formatted after it, so the slow symbol lookup does not hold
        // up RecordHolder.
        std::lock_guard lock(_diagnosticsMutex);
        lockedThread = _currentThread;
        lockedFrames = _currentFrames;
      }
      _log.ErrorFormat(
          "Possible deadlock on model guard opening\n\nlocked by thread {0}\n{1}\n\n"
          "attempt to lock by thread {2}\n{3}",
          lockedThread, base::DescribeStackFrames(lockedFrames), base::CurrentThreadId(),
          base::CurrentStackTrace());
    }
    throw base::InvalidOperationException("Model lock timeout");
  }
  state.swWaiting.Stop();
  _swProcessing.Start();
  state.ownsLock = true;
  state.previous = _current;
  _current = {state.model, state.kind};
  return true;
}

void GuardMonitor::Exit(const GuardState& state) noexcept {
  // All holder state is restored before Unlock, since afterwards another thread may own these
  // fields.
  _current = state.previous;
  if (_current.model == nullptr) {
    // The thread gives the monitor up: nothing of its hold may survive into the next one.
    _swProcessing.Reset();
    _currentEdit = nullptr;
    _hashes.clear();
  }
  Unlock();
}

bool GuardMonitor::Lock(bool tryEnter) {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(_lockMutex);
  if (_lockCount > 0 && _holderThread.load(std::memory_order_relaxed) != self) {
    if (tryEnter) return false;
    const auto timeout =
        std::chrono::milliseconds(GuardConfig::LockTimeoutMs.load(std::memory_order_relaxed));
    _waiters.fetch_add(1);
    // The wait gives up _lockMutex so the holder can leave; the predicate filters out spurious
    // wake-ups.
    const bool released = _released.wait_for(lock, timeout, [this] { return _lockCount == 0; });
    _waiters.fetch_sub(1);
    if (!released) return false;
  }
  ++_lockCount;
  _holderThread.store(self, std::memory_order_relaxed);
  return true;
}

void GuardMonitor::Unlock() noexcept {
  {
    std::lock_guard lock(_lockMutex);
    // Re-entry counts: at 2 the first exit leaves 1, and the thread stays the holder.
    if (--_lockCount > 0) return;
    _holderThread.store(std::thread::id(), std::memory_order_relaxed);
  }
  _released.notify_one();
}

void GuardMonitor::RecordHolder() {
  std::vector<void*> frames = base::CaptureStackFrames();
  std::lock_guard lock(_diagnosticsMutex);
  _currentThread = base::CurrentThreadId();
  _currentFrames = std::move(frames);
}

void GuardMonitor::RecordHash(const GuardState& state) {
  const Hash hash{state.hashable->CalcHash(), state.kind == GuardKind::Edit};
  // Compares with the enclosing guard's entry: a read guard that recorded 5 while the model now
  // hashes to 7 is reported.
  if (!_hashes.empty() && _hashes.back().Value != hash.Value && !_hashes.back().IsEdit) {
    _log.Error("Model was edited inside ReadGuard!");
  }
  _hashes.push_back(hash);
}

void GuardMonitor::ValidateHash(const GuardState& state) noexcept {
  if (_hashes.empty()) return;  // opened while validation was off
  const Hash recorded = _hashes.back();
  _hashes.pop_back();
  int32_t value = 0;
  // The entry is already popped, so a failing hash still leaves the outer entries matched to their
  // guards.
  if (!logging::CatchAndLog(
          _log, [&] { value = state.hashable->CalcHash(); }, "Model hash failed")) {
    return;
  }
  if (value == recorded.Value) return;
  // Example: a read guard recorded 5 and a nested edit closes at 7; the outer entry becomes 7, so
  // the read guard later closes without an error.
  if (state.kind == GuardKind::Read) {
    _log.Error("Model was edited inside ReadGuard");
    return;
  }
  // An edit inside enclosing guards of this thread: they accept its change.
  for (Hash& hash : _hashes) hash.Value = value;
}

void GuardMonitor::LogTooSlow(GuardKind kind, int64_t holding, int64_t waiting,
                              bool validation) noexcept {
  const std::string_view what = kind == GuardKind::Edit ? "Model Editing" : "Model Reading";
  if (validation) {
    // Only the holder writes the frames, so reading them here needs no lock.
    _log.WarnFormat("{0} (too slow): {1} ms + waiting {2} ms\n{3}\n", what, holding, waiting,
                    base::DescribeStackFrames(_currentFrames));
  } else {
    // Without validation the stored frames may belong to an earlier hold, so they are left out.
    _log.WarnFormat("{0} (too slow): {1} ms + waiting {2} ms", what, holding, waiting);
  }
}

}  // namespace core::detail
