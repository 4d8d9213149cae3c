#pragma once

// The one checked conversion of the model's numbers: CheckedConvert answers whether a value has a
// result in an integer type (NaN, the infinities and anything beyond the type's range have none,
// where a plain static_cast of a double is undefined behaviour and one of an integer wraps). The
// forms below are built on it: the rules' truncation to int32 as the platform does it, and a
// count of milliseconds as a span.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace base {
class TimeSpan;
}  // namespace base

namespace game {

// `value` in TInt when TInt holds it; none otherwise.
template <std::integral TInt, std::integral TValue>
constexpr std::optional<TInt> CheckedConvert(TValue value) noexcept {
  if (!std::in_range<TInt>(value)) return std::nullopt;
  return static_cast<TInt>(value);
}

namespace detail {

// 2 to the power `exponent`, exact in a double for every exponent an integer type's digits give.
constexpr double ExactPowerOfTwo(int exponent) noexcept {
  double power = 1.0;
  for (; exponent > 0; --exponent) power *= 2.0;
  return power;
}

}  // namespace detail

// `value` truncated toward zero, in TInt when TInt holds the truncation; none for NaN, the
// infinities and values beyond the range.
template <std::integral TInt>
constexpr std::optional<TInt> CheckedConvert(double value) noexcept {
  // Both limits lie next to powers of two: `high` (the maximum plus one) is exact in a double,
  // and so is the minimum, while the minimum less one is exact only for types narrower than the
  // double's mantissa (for int64 it rounds to the minimum itself, hence the second test). Written
  // so that NaN fails every comparison.
  constexpr double low = static_cast<double>(std::numeric_limits<TInt>::min());
  constexpr double high = detail::ExactPowerOfTwo(std::numeric_limits<TInt>::digits);
  if ((value > low - 1.0 || value == low) && value < high) return static_cast<TInt>(value);
  return std::nullopt;
}

// The conversion from floating point to a 32-bit integer that the model's rules use: truncation
// toward zero, and INT32_MIN for every value without an int32 result, which is what the
// platform's conversion yields on x86-64.
constexpr int32_t TruncateToInt32(double value) noexcept {
  return CheckedConvert<int32_t>(value).value_or(std::numeric_limits<int32_t>::min());
}

// `milliseconds` rounded to whole milliseconds, halves away from zero, as a span; a value
// without one (NaN, the infinities, beyond the span's range) is an ArgumentOutOfRangeException
// naming `paramName`.
base::TimeSpan CheckedMilliseconds(double milliseconds, std::string paramName);

// A value computed in 64 bits, held at the int32 range.
constexpr int32_t SaturatingToInt32(int64_t value) noexcept {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
// a + b, held at the int32 range instead of overflowing.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) noexcept {
  return SaturatingToInt32(int64_t{a} + int64_t{b});
}

// 32-bit two's-complement arithmetic with wrap-around, as the model's integer rules are defined.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrappingSub(int32_t a, int32_t b) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrappingMul(int32_t a, int32_t b) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace game
