/*
 * Runs routines from the instantiator on a component, one loop at a time. TryWake starts an outer
 * routine that steps the inner one; Abort, or the end of the inner routine, makes the object idle
 * again. Each start and each abort raises the generation, which tells a late report of an old
 * routine from the current one.
 */
#include "bundles/looping_coroutine.h"

#include <utility>

#include "base/exceptions.h"

namespace bundles {

LoopingCoroutine::LoopingCoroutine(platform::engine::Component& routineHolder,
                                   RoutineInstantiator routineInstantiator)
    : _routineHolder(routineHolder.weak_from_this()),
      _routineInstantiator(std::move(routineInstantiator)) {
  if (!_routineInstantiator) throw base::ArgumentNullException("routineInstantiator");
}

LoopingCoroutine::~LoopingCoroutine() { Abort(); }

void LoopingCoroutine::TryWake() {
  if (_looping) return;
  const auto holder = _routineHolder.lock();
  if (!holder) throw base::InvalidOperationException("The routine holder is gone.");
  const uint64_t generation = ++_generation;
  _looping = true;
  platform::engine::RoutineHandle handle;
  try {
    handle = holder->StartRoutine(ContainerRoutine(generation));
  } catch (...) {
    // Without this a failed start would leave the flag set and later wakes would do nothing.
    Finished(generation);
    throw;
  }
  // A routine that ended within its first step matches neither branch: its handle is not kept and
  // nothing needs stopping.
  if (_looping && _generation == generation) {
    _containerRoutine = handle;
  } else if (_generation != generation) {
    holder->StopRoutine(handle);  // aborted or woken again inside its first step
  }
}

void LoopingCoroutine::Abort() {
  if (!_looping) return;
  ++_generation;
  _looping = false;
  const auto handle = std::exchange(_containerRoutine, {});
  if (const auto holder = _routineHolder.lock(); holder && handle) holder->StopRoutine(handle);
}

void LoopingCoroutine::Finished(uint64_t generation) {
  // Started as 1, aborted to 2 and woken as 3, the loop ignores a late Finished(1).
  if (_generation != generation) return;
  _looping = false;
  _containerRoutine = {};
}

platform::engine::Routine LoopingCoroutine::ContainerRoutine(uint64_t generation) {
  // The routine never outlives the loop: the destructor stops it. What the inner routine throws
  // still leaves the loop idle.
  try {
    platform::engine::Routine inner = _routineInstantiator();
    while (inner.MoveNext()) co_yield inner.Current();
  } catch (...) {
    Finished(generation);
    throw;
  }
  Finished(generation);
}

}  // namespace bundles
