#pragma once

// The engine's 128-bit hash value: four 32-bit words, written as 32 lower-case hex digits, word 0
// first. The bundle cache keys a bundle's versions by it.

#include <array>
#include <cstdint>
#include <string>

namespace platform::engine {

struct Hash128 {
  std::array<uint32_t, 4> Words{};

  Hash128() = default;
  Hash128(uint32_t word0, uint32_t word1, uint32_t word2, uint32_t word3)
      : Words{word0, word1, word2, word3} {}

  std::string ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (uint32_t word : Words) {
      for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kDigits[(word >> shift) & 0xF]);
    }
    return text;
  }

  friend bool operator==(const Hash128&, const Hash128&) = default;
};

}  // namespace platform::engine
