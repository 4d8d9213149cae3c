#pragma once

// Whether a type is a std::optional.

#include <optional>
#include <type_traits>

namespace base {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
inline constexpr bool kIsOptional = IsOptional<T>::value;

}  // namespace base
