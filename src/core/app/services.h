#pragma once

// Injection of services into framework objects.
//
// A service field is a Dep<T>. Plain framework objects initialise their fields in place, before
// any other member, so injection completes before the rest of their construction runs:
//
//   class Notifier {
//     Dep<IMainThread> _mainThread = PullRequired<IMainThread>();
//     bool _enqueueToMainThread = _mainThread->IsCurrent();
//   };
//
// Services pull their fields in GetServices through the Services handle (service.h), and the
// fields are emptied again when the service is uninitialised.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/atomic_shared_ptr.h"
#include "base/type_name.h"
#include "core/app/service_cache.h"

namespace core {

class Services;

namespace detail {
[[noreturn]] void ThrowServiceNotAvailable(std::string_view shortTypeName);
[[noreturn]] void ThrowServiceNotFound(std::string_view shortTypeName);
}  // namespace detail

// An injected service field. Any thread may read it while another one resets it.
template <class T>
class Dep {
 public:
  Dep() noexcept = default;
  Dep(std::shared_ptr<T> value) noexcept : _value(std::move(value)) {}  // NOLINT: implicit
  // Pulls through `services` and registers this field with it, so that the handle's ResetFields()
  // empties it: a member initialiser of a framework object whose base keeps the handle (a model
  // wrapper) pulls before any constructor body runs and is released with the object's fields.
  // Required: no registered T is an InvalidOperationException "Couldn't find T service.". The
  // field must live as long as the handle's resets may run; a copy is not registered.
  Dep(Services& services, bool required);
  Dep(const Dep& other) noexcept : _value(other.Get()) {}
  Dep& operator=(const Dep& other) noexcept {
    _value.store(other.Get());
    return *this;
  }

  // The service, kept alive for the call; an empty field is an InvalidOperationException.
  std::shared_ptr<T> operator->() const { return Required(); }
  T& operator*() const { return *Required(); }
  explicit operator bool() const noexcept { return Get() != nullptr; }

  // The service or empty; take it once before a hot loop.
  std::shared_ptr<T> Get() const noexcept { return _value.load(); }
  void Set(std::shared_ptr<T> value) noexcept { _value.store(std::move(value)); }
  void Reset() noexcept { _value.store(nullptr); }

 private:
  std::shared_ptr<T> Required() const {
    auto value = Get();
    if (!value) detail::ThrowServiceNotAvailable(base::ShortTypeName<T>());
    return value;
  }

  base::AtomicSharedPtr<T> _value;
};

// The registered T for a field initialiser; empty when none is registered.
template <class T>
Dep<T> Pull() {
  return Dep<T>(ServiceCache<T>::Service.load());
}

// As Pull(); no registered T is an InvalidOperationException "Couldn't find T service.".
template <class T>
Dep<T> PullRequired() {
  auto value = ServiceCache<T>::Service.load();
  if (!value) detail::ThrowServiceNotFound(base::ShortTypeName<T>());
  return Dep<T>(std::move(value));
}

// The short-lived handle through which a service pulls its fields in GetServices. With field
// reset enabled it remembers every field it filled, by the field's address, so ResetFields()
// empties all of them.
class Services {
 public:
  explicit Services(bool resetFieldsEnabled);
  Services(Services&&) noexcept = default;
  Services& operator=(Services&&) noexcept = default;

  // Fills `field` with the registered T, or empties it when none is registered.
  template <class T>
  void Pull(Dep<T>& field) {
    PullInto(field, false);
  }
  // As Pull(); no registered T is an InvalidOperationException and leaves the field as it was.
  template <class T>
  void PullRequired(Dep<T>& field) {
    PullInto(field, true);
  }

  // Empties every field pulled through this handle since the last reset; a handle without field
  // reset throws. Works on a disposed handle.
  void ResetFields();
  // Later pulls throw ObjectDisposedException.
  void Dispose() noexcept { _disposed = true; }

 private:
  using FieldReset = std::pair<const void*, std::function<void()>>;

  void ThrowIfDisposed() const;
  void AddFieldReset(const void* field, std::function<void()> reset);

  template <class T>
  void PullInto(Dep<T>& field, bool required) {
    ThrowIfDisposed();
    auto value = ServiceCache<T>::Service.load();
    if (!value && required) detail::ThrowServiceNotFound(base::ShortTypeName<T>());
    field.Set(std::move(value));
    if (_fieldsResets) AddFieldReset(&field, [&field] { field.Reset(); });
  }

  std::optional<std::vector<FieldReset>> _fieldsResets;
  bool _disposed = false;
};

template <class T>
Dep<T>::Dep(Services& services, bool required) {
  if (required) {
    services.PullRequired(*this);
  } else {
    services.Pull(*this);
  }
}

}  // namespace core
