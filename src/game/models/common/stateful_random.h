#pragma once

// The player's random generator: a subtractive generator with a 55-word lag table (modulus
// 2^31 - 1, seeding constant 161803398, index pair starting at 0 and 21). The game server holds
// the same generator in the same state and makes the same draws in the same order, so every step
// is bit-exact and the number of steps each draw takes is part of the contract. All arithmetic on
// table words is 32-bit two's complement with wrap-around.
//
// The whole state is its JSON form, key "v" of the player's data: "i" _inext, "p" _inextp and "a"
// _seedArray (56 words, word 0 unused; absent in an empty generator). Reading refuses an index
// outside 0..55 and a table of another length with a json::JsonException, so no draw can reach
// outside the table.
//
// Threads: no lock of its own. It is drawn from only under the composite model's edit guard and
// hashed under one of its guards.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "json/record.h"

namespace game {

class StatefulRandom {
 public:
  static constexpr int32_t Mbig = 2147483647;
  static constexpr int32_t Mseed = 161803398;
  static constexpr int32_t TableLength = 56;

  // Both indices 0 and no table: the form the JSON reader fills. Drawing from it throws
  // InvalidOperationException.
  StatefulRandom() = default;
  explicit StatefulRandom(int32_t seed);

  // The same indices and a copy of the table; the two then evolve independently.
  std::shared_ptr<StatefulRandom> Clone() const;

  // One step: an integer in 0 .. 2147483646.
  int32_t InternalSample();
  // One step as a double in [0, 1): the step's integer times 1 / 2147483647.
  double Sample();
  double NextDouble() { return Sample(); }
  // One step, the integer itself.
  int32_t Next();
  // One step, in [0, maxValue); maxValue 0 still takes a step. A negative maxValue throws
  // ArgumentOutOfRangeException naming "maxValue" without a step.
  int32_t Next(int32_t maxValue);
  // In [minValue, maxValue): one step, or two when the range exceeds 2147483647. minValue above
  // maxValue throws ArgumentOutOfRangeException naming "minValue" without a step.
  int32_t Next(int32_t minValue, int32_t maxValue);
  // One step per byte, each byte the low 8 bits of its step; an empty buffer takes none.
  void NextBytes(std::span<uint8_t> buffer);

  // The hash builder started from _inext, then _inextp, then the 56 words in index order; an
  // empty generator contributes only the indices.
  int32_t CalcHash() const;

  int32_t Inext() const noexcept { return _inext; }
  int32_t Inextp() const noexcept { return _inextp; }
  const std::optional<std::vector<int32_t>>& SeedArray() const noexcept { return _seedArray; }

 private:
  void RequireTable() const;
  double GetSampleForLargeRange();

  // The JSON form's accessors; the setters refuse what a draw could not use.
  int32_t GetInext() const noexcept { return _inext; }
  void SetInext(int32_t value);
  int32_t GetInextp() const noexcept { return _inextp; }
  void SetInextp(int32_t value);
  std::optional<std::vector<int32_t>> GetSeedArray() const { return _seedArray; }
  void SetSeedArray(std::optional<std::vector<int32_t>> value);

  int32_t _inext = 0;
  int32_t _inextp = 0;
  std::optional<std::vector<int32_t>> _seedArray;

  JSON_RECORD(StatefulRandom, JPROP(_inext, "i", GetInext, SetInext),
              JPROP(_inextp, "p", GetInextp, SetInextp),
              JPROP(_seedArray, "a", GetSeedArray, SetSeedArray));
};

}  // namespace game
