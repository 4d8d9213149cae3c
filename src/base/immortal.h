#pragma once

// Process-wide objects that background threads use are created on first use and never
// destroyed, so nothing runs on a dead object while detached threads still run at exit.

namespace base {

// The one instance of T, default-constructed on first call (thread-safe), never destroyed.
template <class T>
T& Immortal() {
  static T* instance = new T();
  return *instance;
}

}  // namespace base

namespace base {

// Constant-initialised storage for a process-wide object that is never destroyed, for
// `static constinit` objects that detached threads may still use while static destructors run:
//   static constinit inline NoDestructor<Event> _storage;
//   static constinit inline Event& Name = _storage.Get();
template <class T>
class NoDestructor {
 public:
  constexpr NoDestructor() : _value() {}
  ~NoDestructor() {}  // leaves _value alive on purpose
  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  constexpr T& Get() noexcept { return _value; }

 private:
  union {
    T _value;
  };
};

}  // namespace base
