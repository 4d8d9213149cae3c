#pragma once

// Guards that turn a violated rule into a core::LogicException: with the code given, else 0, and
// the message given, else the fixed English text of each guard with its values in their default
// text forms. Every guard throws at once and changes nothing. A "missing" value is an empty
// holder: a null pointer or smart pointer, or an empty optional.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "base/format.h"
#include "base/type_name.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/comparable_extensions.h"

namespace game {

namespace detail {

template <class T>
struct IsHolder : std::false_type {};
template <class T>
struct IsHolder<T*> : std::true_type {};
template <class T>
struct IsHolder<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsHolder<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsHolder<std::optional<T>> : std::true_type {};
template <class T>
struct IsHolder<std::function<T>> : std::true_type {};

// Whether the value is an empty holder; a plain value is never missing.
template <class T>
bool IsMissing(const T& value) {
  if constexpr (IsHolder<std::remove_cvref_t<T>>::value) {
    return !value;
  } else {
    return false;
  }
}

inline constexpr std::string_view kNotNull = "Specified value must be not null.";

}  // namespace detail

// ---- GuardCommonExtensions ----

// The value when the predicate holds for it. A missing value fails with "self", a missing
// predicate with the not-null text, a false predicate with `message`.
template <class T, class Predicate>
const T& Ensure(const T& value, const Predicate& predicate, std::string_view message) {
  if (detail::IsMissing(value)) throw core::LogicException(std::string("self"));
  if (detail::IsMissing(predicate)) throw core::LogicException(std::string(detail::kNotNull));
  if (!predicate(value)) throw core::LogicException(std::string(message));
  return value;
}
template <class T, class Predicate>
const T& Ensure(const T& value, const Predicate& predicate) {
  return Ensure(value, predicate, "Specified predicate didn't match.");
}

// The value as a T when its dynamic type is exactly T (a type derived from T fails too).
template <class T, class U>
T& EnsureIs(U* value) {
  if (value == nullptr) throw core::LogicException(std::string(detail::kNotNull));
  if (typeid(*value) != typeid(T)) {
    throw core::LogicException("Specified object is not " + base::ShortTypeName<T>() + ".");
  }
  return static_cast<T&>(*value);
}
template <class T, class U>
std::shared_ptr<T> EnsureIs(const std::shared_ptr<U>& value) {
  EnsureIs<T>(value.get());
  return std::static_pointer_cast<T>(value);
}

template <class T>
const T& EnsureNotNull(const T& value, std::string_view message) {
  if (detail::IsMissing(value)) throw core::LogicException(std::string(message));
  return value;
}
template <class T>
const T& EnsureNotNull(const T& value) {
  return EnsureNotNull(value, detail::kNotNull);
}

// The value held, or a failure with `message`.
template <class T>
const T& OrThrow(const std::optional<T>& value, std::string_view message) {
  if (!value) throw core::LogicException(std::string(message));
  return *value;
}
// The reference itself when present, else a failure with `message` (and `code`).
template <class T>
requires detail::IsHolder<T>::value const T& OrThrow(const T& reference, int32_t code,
                                                     std::string_view message) {
  if (detail::IsMissing(reference)) throw core::LogicException(code, std::string(message));
  return reference;
}
template <class T>
requires detail::IsHolder<T>::value const T& OrThrow(const T& reference, std::string_view message) {
  return OrThrow(reference, 0, message);
}

// ---- GuardComparableExtensions ----

template <class T>
const T& EnsureBetween(const T& v, const std::type_identity_t<T>& min,
                       const std::type_identity_t<T>& max) {
  if (IsLess(v, min) || IsGreater(v, max)) {
    throw core::LogicException("Specified value {0} must be (inclusively) in range ({1}, {2}).", v,
                               min, max);
  }
  return v;
}

template <class T>
const T& EnsureGreater(const T& v, const std::type_identity_t<T>& bound,
                       std::string_view otherwise) {
  if (IsLessOrEqual(v, bound)) throw core::LogicException(std::string(otherwise));
  return v;
}
template <class T>
const T& EnsureGreater(const T& v, const std::type_identity_t<T>& bound) {
  if (IsLessOrEqual(v, bound))
    throw core::LogicException("Specified value {0} must be greater than {1}.", v, bound);
  return v;
}

template <class T>
const T& EnsureGreaterOrEqual(const T& v, const std::type_identity_t<T>& bound) {
  if (IsLess(v, bound))
    throw core::LogicException("Specified value {0} must be greater or equal to {1}.", v, bound);
  return v;
}

template <class T>
const T& EnsureLess(const T& v, const std::type_identity_t<T>& bound) {
  if (IsGreaterOrEqual(v, bound))
    throw core::LogicException("Specified value {0} must be less than {1}.", v, bound);
  return v;
}

template <class T>
const T& EnsureLessOrEqual(const T& v, const std::type_identity_t<T>& bound) {
  if (IsGreater(v, bound))
    throw core::LogicException("Specified value {0} must be less or equal to {1}.", v, bound);
  return v;
}

// ---- GuardEquatableExtensions ----

template <class T>
const T& EnsureEqual(const T& v, const std::type_identity_t<T>& other) {
  if (!(v == other))
    throw core::LogicException("Specified value {0} must be equal to {1}.", v, other);
  return v;
}

template <class T>
const T& EnsureNotEqual(const T& v, const std::type_identity_t<T>& other) {
  if (v == other)
    throw core::LogicException("Specified value {0} must be not equal to {1}.", v, other);
  return v;
}

// ---- GuardDictionaryExtensions, GuardEnumerableExtensions ----

// The value stored under the key (a base::Dictionary or a standard map), or a failure with
// `otherwise`.
template <class Map, class Key>
requires requires(Map& map, const Key& key) { map.find(key) != map.end(); }
auto& Required(Map& dictionary, const Key& key, std::string_view otherwise) {
  auto entry = dictionary.find(key);
  if (entry == dictionary.end()) throw core::LogicException(std::string(otherwise));
  return entry->second;
}

// The first element the predicate accepts, or a failure with `otherwise`; a missing element
// (an empty holder) is never a match.
template <std::ranges::input_range R, class Predicate>
requires std::predicate<const Predicate&, std::ranges::range_reference_t<R>>
    std::ranges::range_reference_t<R> Required(R&& sequence, const Predicate& predicate,
                                               std::string_view otherwise) {
  for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it) {
    std::ranges::range_reference_t<R> element = *it;
    if (!detail::IsMissing(element) && predicate(element)) return element;
  }
  throw core::LogicException(std::string(otherwise));
}

}  // namespace game
