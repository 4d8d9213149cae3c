#pragma once

// Guards: scoped access to the model. A guard holds the model's monitor for the thread that
// opened it (or shares the hold of an outer guard of that thread) and is released by its
// destructor, on the opening thread. Guards are move-only values; code that only uses a guard
// that someone else holds receives a borrowed GuardRef.
//
//   auto guard = service.TryRead();
//   if (guard.Acquired()) Draw(*guard.Model());

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/clock.h"
#include "core/models/guards/hash.h"

namespace core {

enum class GuardKind : int32_t { Read = 0, Edit = 1 };

template <class TModel, class... TViews>
class GuardService;

namespace detail {

class GuardMonitor;

// The outermost guard a thread holds on a model.
struct CurrentGuard {
  const void* model = nullptr;  // none when the thread holds no guard
  GuardKind kind = GuardKind::Read;
};

// The bookkeeping of one open guard, independent of the type the guard shows the model as.
struct GuardState {
  std::shared_ptr<GuardMonitor> monitor;
  const void* model = nullptr;          // identity of the guarded model
  const IHashable* hashable = nullptr;  // the same model, for validation
  GuardKind kind = GuardKind::Read;
  bool ownsLock = false;       // this guard entered the monitor; it exits it
  bool isEditCurrent = false;  // this guard is its thread's current edit guard
  CurrentGuard previous;       // the thread's current guard before this one
  base::Stopwatch swWaiting;   // this guard's wait for the monitor
};

// Releases an acquired guard: validation, timing, and the monitor exit when the guard owns it.
void ReleaseGuard(GuardState& state) noexcept;

// A model seen as U may be seen as T.
template <class U, class T>
concept ViewOf = std::convertible_to<U*, T*>;

}  // namespace detail

template <class T>
class Guard {
 public:
  // An unacquired guard.
  Guard() noexcept = default;

  Guard(Guard&& other) noexcept
      : _model(std::move(other._model)), _state(std::exchange(other._state, {})) {}

  // A guard of a more specific model type serves as a guard of a more general one.
  template <detail::ViewOf<T> U>
  Guard(Guard<U>&& other) noexcept  // NOLINT: implicit like the pointer conversion
      : _model(std::move(other._model)), _state(std::exchange(other._state, {})) {}

  // No assignment: `guard = service.Edit()` would open the new guard nested in the old one and
  // then release the old hold, leaving the new guard without it. Dispose, then open anew.
  Guard& operator=(Guard&&) = delete;

  ~Guard() { Dispose(); }

  // True exactly while Model() is set.
  bool Acquired() const noexcept { return _model != nullptr; }
  // The guarded model; nullptr before acquisition, after a failed try and after disposal.
  T* Model() const noexcept { return _model.get(); }

  // Releases the guard now; later calls do nothing. Call it on the thread that opened the guard.
  void Dispose() noexcept {
    if (!_model) return;
    detail::ReleaseGuard(_state);
    _state = {};
    _model.reset();
  }

 private:
  template <class>
  friend class Guard;
  template <class, class...>
  friend class GuardService;

  Guard(std::shared_ptr<T> model, detail::GuardState state) noexcept
      : _model(std::move(model)), _state(std::move(state)) {}

  std::shared_ptr<T> _model;
  detail::GuardState _state;
};

// A borrowed view of a guard held elsewhere (handlers receive one); valid while that guard is.
template <class T>
class GuardRef {
 public:
  // No guard.
  GuardRef() noexcept = default;

  template <detail::ViewOf<T> U>
  GuardRef(const Guard<U>& guard) noexcept  // NOLINT: implicit, a guard is lent as is
      : _model(guard.Model()) {}
  // A temporary guard would be released before the reference is used.
  template <class U>
  GuardRef(const Guard<U>&& guard) = delete;

  template <detail::ViewOf<T> U>
  GuardRef(GuardRef<U> other) noexcept  // NOLINT: implicit like the pointer conversion
      : _model(other.Model()) {}

  bool Acquired() const noexcept { return _model != nullptr; }
  T* Model() const noexcept { return _model; }

 private:
  template <class, class...>
  friend class GuardService;

  explicit GuardRef(T* model) noexcept : _model(model) {}

  T* _model = nullptr;
};

}  // namespace core
