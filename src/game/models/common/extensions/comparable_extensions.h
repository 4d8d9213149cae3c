#pragma once

// Comparisons and clamps over any type with an ordering: integers, doubles, floats, dates and
// records with CompareTo. For floating point the order puts NaN below every number, and two NaNs
// are equal (a plain <=> on doubles is unordered for NaN).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace game {

// -1, 0 or +1 as a compares to b.
template <class T>
int32_t ThreeWayCompare(const T& a, const std::type_identity_t<T>& b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    if (aNan && bNan) return 0;
    return aNan ? -1 : 1;
  } else if constexpr (requires {
                         { a.CompareTo(b) } -> std::convertible_to<int32_t>;
                       }) {
    const int32_t order = a.CompareTo(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  } else {
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
  }
}

template <class T>
bool IsGreater(const T& a, const std::type_identity_t<T>& b) {
  return ThreeWayCompare(a, b) == 1;
}
template <class T>
bool IsGreaterOrEqual(const T& a, const std::type_identity_t<T>& b) {
  return ThreeWayCompare(a, b) >= 0;
}
template <class T>
bool IsLess(const T& a, const std::type_identity_t<T>& b) {
  return ThreeWayCompare(a, b) == -1;
}
template <class T>
bool IsLessOrEqual(const T& a, const std::type_identity_t<T>& b) {
  return ThreeWayCompare(a, b) < 1;
}

// An upper bound: `than` when v is greater than it, else v.
template <class T>
T ButNotGreater(const T& v, const std::type_identity_t<T>& than) {
  return IsGreater(v, than) ? than : v;
}
// A lower bound: `than` when v is less than it, else v.
template <class T>
T ButNotLess(const T& v, const std::type_identity_t<T>& than) {
  return IsLess(v, than) ? than : v;
}
// `low` when v compares below it (NaN included), else v when it compares at most `high`, else
// `high`.
template <class T>
T Clamped(const T& v, const std::type_identity_t<T>& low, const std::type_identity_t<T>& high) {
  if (IsLess(v, low)) return low;
  if (IsLessOrEqual(v, high)) return v;
  return high;
}

// A pair made by Or(a, b), read as the larger (IfLess) or the smaller (IfGreater) of the two; of
// equal values both give the first.
template <class T>
struct OrCouple {
  T A;
  T B;
  // B when A is less than B, else A.
  T IfLess() const { return IsLess(A, B) ? B : A; }
  // B when A is greater than B, else A.
  T IfGreater() const { return IsGreater(A, B) ? B : A; }
};

template <class T>
OrCouple<T> Or(T a, std::type_identity_t<T> b) {
  return {std::move(a), std::move(b)};
}

}  // namespace game
