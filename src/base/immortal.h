#pragma once

// Process-wide objects that background threads use are never destroyed, so nothing runs on a
// dead object while detached threads still run at exit. One helper for both forms:
//
//   ThreadPool& ThreadPool::Shared() {   // created on first use (thread-safe)
//     static NoDestructor<ThreadPool> pool;
//     return pool.Get();
//   }
//
//   // constant-initialised, usable from any static initialiser or destructor:
//   static constinit inline NoDestructor<Event> _storage;
//   static constinit inline Event& Name = _storage.Get();

#include <utility>

namespace base {

// Storage for one T, made from the constructor's arguments, whose destructor never runs. The
// constructor is constexpr, so a `constinit` NoDestructor of a T with a constexpr constructor is
// initialised before any code runs.
template <class T>
class NoDestructor {
 public:
  constexpr NoDestructor() : _value() {}
  template <class... Args>
  requires(sizeof...(Args) > 0) explicit constexpr NoDestructor(Args&&... args)
      : _value(std::forward<Args>(args)...) {}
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
