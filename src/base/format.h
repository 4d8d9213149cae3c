#pragma once

// Culture-invariant composite formatting in the platform's style: "{index[,alignment][:spec]}"
// items, "{{" and "}}" for braces. Values become text through the customisation point
//   AppendText(std::string& out, const T& value, std::string_view spec)
// found by argument-dependent lookup; this file gives it for integers, floating point, bool,
// chars, strings and any type with a ToString() member (ToString(spec) when given a spec).
// Numbers go through std::to_chars only, so no locale ever applies.
//
// Numeric specs: G[n], D[n], X/x[n], N[n], F[n], R (floating), and custom patterns of 0 # . , %
// with literal text around them ("00", "0.##", "#.#", "0.00", "#,##0"). F, N and custom patterns
// round a double's 15 (a float's 7) significant digits half away from zero. A malformed
// composite or spec throws FormatException, and so do forms not supported here (E, C, P, custom
// sections split by ';', literal text between digit placeholders).

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

// `value` in decimal, left-padded with zeros to at least minDigits digits.
void AppendDecimal(std::string& out, uint64_t value, int minDigits);

namespace detail {
// An integer as sign, magnitude and its two's complement bits in the type's width (for hex).
struct IntegerText {
  bool negative;
  uint64_t magnitude;
  uint64_t bits;
};
void AppendInteger(std::string& out, IntegerText value, std::string_view spec);
}  // namespace detail

void AppendText(std::string& out, std::string_view value, std::string_view spec);
void AppendText(std::string& out, const char* value, std::string_view spec);
void AppendText(std::string& out, char value, std::string_view spec);
void AppendText(std::string& out, bool value, std::string_view spec);
// float: 7 significant digits by default; double: the shortest text that reads back the same.
void AppendText(std::string& out, float value, std::string_view spec);
void AppendText(std::string& out, double value, std::string_view spec);

template <std::integral T>
requires(!std::same_as<T, bool> &&
         !std::same_as<T, char>) void AppendText(std::string& out, T value, std::string_view spec) {
  using U = std::make_unsigned_t<T>;
  bool negative = value < 0;
  uint64_t bits = static_cast<U>(value);
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(static_cast<int64_t>(value)) : bits;
  detail::AppendInteger(out, {negative, magnitude, bits}, spec);
}

// An enum prints by its name function `ToString(value)` found beside it, else as its number.
template <class T>
requires std::is_enum_v<T>
void AppendText(std::string& out, T value, std::string_view spec) {
  if constexpr (requires {
                  { ToString(value) } -> std::convertible_to<std::string_view>;
                }) {
    out += ToString(value);
  } else {
    AppendText(out, static_cast<std::underlying_type_t<T>>(value), spec);
  }
}

template <class T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string_view>;
};

template <HasToString T>
void AppendText(std::string& out, const T& value, std::string_view spec) {
  if constexpr (requires { value.ToString(spec); }) {
    if (!spec.empty()) {
      out += value.ToString(spec);
      return;
    }
  }
  out += value.ToString();
}

namespace detail {

// One argument of a composite format, type-erased.
struct FormatArg {
  const void* value;
  void (*append)(std::string& out, const void* value, std::string_view spec);
};

template <class T>
void AppendErased(std::string& out, const void* value, std::string_view spec) {
  AppendText(out, *static_cast<const T*>(value), spec);
}

void AppendFormat(std::string& out, std::string_view composite,
                  std::initializer_list<FormatArg> args);

}  // namespace detail

template <class... Args>
std::string Format(std::string_view composite, const Args&... args) {
  std::string out;
  detail::AppendFormat(out, composite, {detail::FormatArg{&args, &detail::AppendErased<Args>}...});
  return out;
}

}  // namespace base
