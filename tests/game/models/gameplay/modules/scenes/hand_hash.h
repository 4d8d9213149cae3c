#pragma once

// The model hash worked by hand, independently of core::Hash: h = h * 397 XOR value over unsigned
// 32-bit numbers, from 0, with each value kind's hash written out.

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace game::test {

inline uint32_t Fold(std::initializer_list<uint32_t> values) {
  uint32_t hash = 0;
  for (uint32_t value : values) hash = hash * 397u ^ value;
  return hash;
}

inline uint32_t OfDouble(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
}

inline uint32_t OfInt(int32_t value) { return static_cast<uint32_t>(value); }

inline uint32_t OfBool(bool value) { return value ? 1u : 0u; }

// A time by its ticks: the low word XOR the high word without the kind's two bits.
inline uint32_t OfTicks(int64_t ticks) {
  const auto bits = static_cast<uint64_t>(ticks);
  return static_cast<uint32_t>(bits) ^ (static_cast<uint32_t>(bits >> 32) & 0x3FFFFFFFu);
}

// A map entry: hash(key) * 397 XOR hash(value).
inline uint32_t Entry(uint32_t key, uint32_t value) { return key * 397u ^ value; }

}  // namespace game::test
