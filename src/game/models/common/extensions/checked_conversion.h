#pragma once

// The one conversion from floating point to a 32-bit integer that the model's rules use. It
// truncates toward zero, and every value without an int32 result (NaN, the infinities, anything
// at or beyond 2^31 in magnitude after truncation) gives INT32_MIN, which is what the platform's
// conversion yields on x86-64; a plain static_cast of such a value is undefined behaviour.

#include <cstdint>
#include <limits>

namespace game {

constexpr int32_t TruncateToInt32(double value) noexcept {
  // Written so that NaN fails both comparisons.
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
  return std::numeric_limits<int32_t>::min();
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
