#pragma once

// A seeded random generator of the engine. Not thread-safe: one per user, on the main thread.

#include <cstdint>
#include <random>

namespace platform::engine {

class EngineRandom {
 public:
  explicit EngineRandom(uint32_t seed = 5489u) : _engine(seed) {}

  void Seed(uint32_t seed) { _engine.seed(seed); }
  // In [0, 1).
  float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_engine); }
  // In [min, maxExclusive); `min` when the range is empty.
  int32_t Range(int32_t min, int32_t maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int32_t>(min, maxExclusive - 1)(_engine);
  }

 private:
  std::mt19937 _engine;
};

}  // namespace platform::engine
