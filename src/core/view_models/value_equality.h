#pragma once

// The default equality of values that view-model members hold and the view queues compare:
// `==`, except that a NaN equals a NaN; references (shared and raw pointers) are equal when they
// are the same object or their objects compare equal, where the object type has an equality, and
// otherwise only by identity. DefaultHash agrees with DefaultEquals (every NaN hashes alike; a
// type without a hash hashes to 0, which is correct, merely slower to look up).

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/models/settings/setting_markers.h"

namespace core {

template <class T>
inline constexpr bool IsSharedPtrV = detail::IsSharedPtr<std::remove_cv_t<T>>::value;

// Reference types: shared pointers and raw pointers (none is a value of its own).
template <class T>
concept ReferenceLike = IsSharedPtrV<T> || std::is_pointer_v<T>;

namespace detail {

template <class T>
concept StdHashable = requires(const T& value) {
  { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};

}  // namespace detail

// The objects behind two references: equal by their equality where the type has one, else only
// when they are one object.
template <class T>
bool PointeeEquals(const T& a, const T& b) {
  if (&a == &b) return true;
  if constexpr (std::equality_comparable<T>) {
    return a == b;
  } else {
    return false;
  }
}

template <class T>
bool DefaultEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (ReferenceLike<T>) {
    return a == b || (a && b && PointeeEquals(*a, *b));
  } else {
    return a == b;
  }
}

template <class T>
std::size_t DefaultHash(const T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::isnan(value) ? 0 : std::hash<T>{}(value);
  } else if constexpr (ReferenceLike<T>) {
    using Pointee = std::remove_cvref_t<decltype(*value)>;
    if constexpr (std::equality_comparable<Pointee> && detail::StdHashable<Pointee>) {
      return value ? std::hash<Pointee>{}(*value) : 0;
    } else if constexpr (std::equality_comparable<Pointee>) {
      return 0;  // equal objects may be different objects
    } else {
      const void* object;
      if constexpr (std::is_pointer_v<T>) {
        object = value;
      } else {
        object = value.get();
      }
      return std::hash<const void*>{}(object);
    }
  } else if constexpr (detail::StdHashable<T>) {
    return std::hash<T>{}(value);
  } else {
    return 0;
  }
}

}  // namespace core
