#pragma once

// Process-wide objects that background threads use are created on first use and never
// destroyed, so nothing runs on a dead object while detached threads still run at exit.

namespace core {

// The one instance of T, default-constructed on first call (thread-safe), never destroyed.
template <class T>
T& Immortal() {
  static T* instance = new T();
  return *instance;
}

}  // namespace core
