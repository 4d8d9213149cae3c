#pragma once

// A shared_ptr slot that any thread may read and replace. It guards the pointer with a small
// mutex instead of using std::atomic<std::shared_ptr>: libstdc++ 12 builds that one on a lock bit
// inside the pointer, which the thread sanitizer cannot see and reports as races. Readers copy the
// pointer out and use the copy; nothing but the copy happens under the lock.

#include <memory>
#include <mutex>
#include <utility>

namespace base {

template <class T>
class AtomicSharedPtr {
 public:
  constexpr AtomicSharedPtr() noexcept = default;
  explicit AtomicSharedPtr(std::shared_ptr<T> value) noexcept : _value(std::move(value)) {}
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

  std::shared_ptr<T> load() const noexcept {
    std::lock_guard lock(_mutex);
    return _value;
  }

  void store(std::shared_ptr<T> value) noexcept {
    exchange(std::move(value));  // the old value is released outside the lock
  }

  std::shared_ptr<T> exchange(std::shared_ptr<T> value) noexcept {
    std::lock_guard lock(_mutex);
    _value.swap(value);
    return value;
  }

  // Replaces the value with `desired` when it still is `expected` (the same object and owner);
  // otherwise copies the current value into `expected`. Whatever either lets go of is released
  // outside the lock: it may be the last owner, and its destructor may use this slot.
  bool compare_exchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) noexcept {
    std::shared_ptr<T> released;
    std::lock_guard lock(_mutex);
    if (_value == expected && !_value.owner_before(expected) && !expected.owner_before(_value)) {
      released = std::exchange(_value, std::move(desired));
      return true;
    }
    released = std::exchange(expected, _value);
    return false;
  }

  explicit operator bool() const noexcept { return load() != nullptr; }

 private:
  mutable std::mutex _mutex;
  std::shared_ptr<T> _value;
};

}  // namespace base
