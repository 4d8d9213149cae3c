#pragma once

// An optional value kept on the heap, with a value's copies: std::optional's reading surface for a
// member whose type the declaring header only names. A holder of such members declares its
// constructors, assignments and destructor and defines them where the types are complete, so
// that a unit including the holder's header compiles none of the members' own types.

#include <memory>
#include <optional>
#include <utility>

namespace base {

template <class T>
class Boxed {
 public:
  using value_type = T;

  Boxed() noexcept = default;
  Boxed(std::nullopt_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::optional
  Boxed(T value)                     // NOLINT(google-explicit-constructor): as std::optional
      : _value(std::make_unique<T>(std::move(value))) {}
  Boxed(const Boxed& other) : _value(other._value ? std::make_unique<T>(*other._value) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) _value = other._value ? std::make_unique<T>(*other._value) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  Boxed& operator=(std::nullopt_t) noexcept {
    _value.reset();
    return *this;
  }
  Boxed& operator=(T value) {
    emplace(std::move(value));
    return *this;
  }
  ~Boxed() = default;

  template <class... Args>
  T& emplace(Args&&... args) {
    _value = std::make_unique<T>(std::forward<Args>(args)...);
    return *_value;
  }
  void reset() noexcept { _value.reset(); }

  bool has_value() const noexcept { return _value != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }

  T& operator*() & { return *_value; }
  const T& operator*() const& { return *_value; }
  T* operator->() { return _value.get(); }
  const T* operator->() const { return _value.get(); }
  T& value() & {
    if (!_value) throw std::bad_optional_access();
    return *_value;
  }
  const T& value() const& {
    if (!_value) throw std::bad_optional_access();
    return *_value;
  }

  friend bool operator==(const Boxed& box, std::nullopt_t) noexcept { return !box.has_value(); }

 private:
  std::unique_ptr<T> _value;
};

}  // namespace base
