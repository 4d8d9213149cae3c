/*
 * Seeds the generator, makes its draws and checks state read from JSON. The draws all go through
 * InternalSample, which subtracts two table words, writes the result back and advances both
 * indices, so table and indices belong together. Sample scales a step to a double and the bounded
 * Next overloads scale that to their range. An added, dropped or reordered step changes the draws
 * that follow.
 */
#include "game/models/common/stateful_random.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/guards/hash.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "json/json_exception.h"

namespace game {

namespace {

// Sample() is the step times this reciprocal, never the step divided by 2147483647.0: the two
// differ in the last bit for about 0.4 % of the steps.
constexpr double kInvMbig = 1.0 / StatefulRandom::Mbig;

constexpr size_t kTableLength = StatefulRandom::TableLength;

void CheckTableIndex(int32_t value, const char* key) {
  // Both ends are usable: InternalSample advances before it reads, so 0 leads to word 1 and 55
  // wraps to word 1.
  if (value < 0 || value >= StatefulRandom::TableLength) {
    throw json::JsonException(base::Format("StatefulRandom: index \"{0}\" is {1}, outside 0..55.",
                                           std::string_view(key), value));
  }
}

}  // namespace

StatefulRandom::StatefulRandom(int32_t seed) {
  auto& table = _seedArray.emplace(kTableLength, 0);
  // The smallest int32 has no positive counterpart, so Mbig stands in for it. Seeds 5 and -5 give
  // the same table.
  const int32_t d = seed == std::numeric_limits<int32_t>::min() ? Mbig : std::abs(seed);
  int32_t mj = WrappingSub(Mseed, d);
  table[55] = mj;
  int32_t mk = 1;
  size_t ii = 0;
  for (int i = 1; i < 55; ++i) {
    // Steps by 21 modulo 55, giving 21, 42, 8 and so on, which fills each of the words 1 to 54
    // once; word 55 is already set.
    ii = ii + 21 < 55 ? ii + 21 : ii - 34;
    table[ii] = mk;
    mk = WrappingSub(mj, mk);
    if (mk < 0) mk = WrappingAdd(mk, Mbig);
    mj = table[ii];
  }
  for (int pass = 0; pass < 4; ++pass) {
    for (size_t i = 1; i < 56; ++i) {
      // Works in place, so the ascending order matters: words 1 to 24 subtract words 32 to 55 from
      // before this pass, while word 25 onward subtracts words already changed in it.
      table[i] = WrappingSub(table[i], table[1 + (i + 30) % 55]);
      if (table[i] < 0) table[i] = WrappingAdd(table[i], Mbig);
    }
  }
  _inext = 0;
  // Keeps the two indices 21 apart on the ring of words 1 to 55; the first step reads words 1 and
  // 22.
  _inextp = 21;
}

std::shared_ptr<StatefulRandom> StatefulRandom::Clone() const {
  auto clone = std::make_shared<StatefulRandom>();
  clone->_inext = _inext;
  clone->_inextp = _inextp;
  clone->_seedArray = _seedArray;
  return clone;
}

void StatefulRandom::RequireTable() const {
  if (!_seedArray) throw base::InvalidOperationException("StatefulRandom has no seed table.");
}

int32_t StatefulRandom::InternalSample() {
  RequireTable();
  auto& table = *_seedArray;
  int32_t i = _inext + 1;
  if (i >= TableLength) i = 1;
  int32_t p = _inextp + 1;
  if (p >= TableLength) p = 1;
  int32_t r = WrappingSub(table[static_cast<size_t>(i)], table[static_cast<size_t>(p)]);
  // Mbig itself would scale to about 1 in Sample and break its exclusive upper bound.
  if (r == Mbig) r--;
  if (r < 0) r = WrappingAdd(r, Mbig);
  table[static_cast<size_t>(i)] = r;
  _inext = i;
  _inextp = p;
  return r;
}

double StatefulRandom::Sample() { return InternalSample() * kInvMbig; }

int32_t StatefulRandom::Next() { return InternalSample(); }

int32_t StatefulRandom::Next(int32_t maxValue) {
  if (maxValue < 0)
    throw base::ArgumentOutOfRangeException("maxValue", "maxValue must be positive");
  // The product lies in (-1, maxValue), so the truncation is in range.
  return static_cast<int32_t>(Sample() * maxValue);
}

int32_t StatefulRandom::Next(int32_t minValue, int32_t maxValue) {
  if (minValue > maxValue)
    throw base::ArgumentOutOfRangeException("minValue", "minValue > maxValue");
  // Widened first, since a range such as -2000000000 to 2000000000 does not fit in 32 bits.
  const int64_t range = static_cast<int64_t>(maxValue) - minValue;
  if (range <= Mbig) {
    // In [0, range), so minValue plus it lies in [minValue, maxValue).
    const auto offset = static_cast<int32_t>(Sample() * static_cast<double>(range));
    return static_cast<int32_t>(offset + static_cast<int64_t>(minValue));
  }
  const auto wide = static_cast<int64_t>(GetSampleForLargeRange() * static_cast<double>(range));
  return static_cast<int32_t>(wide + minValue);
}

double StatefulRandom::GetSampleForLargeRange() {
  int32_t r = InternalSample();
  // The second step gives only the sign, by its parity; swapping the two steps would change the
  // result.
  const bool negative = InternalSample() % 2 == 0;
  if (negative) r = -r;  // r is at most 2147483646 in magnitude
  double d = r;
  // Shifts -2147483646 .. 2147483646 to 0 .. 4294967292; dividing by 4294967293 then keeps the
  // result below 1.
  d += Mbig - 1;
  d /= 2.0 * Mbig - 1;
  return d;
}

void StatefulRandom::NextBytes(std::span<uint8_t> buffer) {
  // Returns before the table check, so an empty buffer does not throw even on a generator without
  // a table.
  if (buffer.empty()) return;
  RequireTable();
  for (auto& byte : buffer) byte = static_cast<uint8_t>(InternalSample() & 0xFF);
}

int32_t StatefulRandom::CalcHash() const {
  return core::Hash::Of(_inext).With(_inextp).With(_seedArray);
}

void StatefulRandom::SetInext(int32_t value) {
  CheckTableIndex(value, "i");
  _inext = value;
}

void StatefulRandom::SetInextp(int32_t value) {
  CheckTableIndex(value, "p");
  _inextp = value;
}

void StatefulRandom::SetSeedArray(std::optional<std::vector<int32_t>> value) {
  // An absent table is accepted and leaves a generator that throws when drawn from.
  if (value && value->size() != kTableLength) {
    throw json::JsonException(
        base::Format("StatefulRandom: table \"a\" has {0} elements, expected 56.", value->size()));
  }
  _seedArray = std::move(value);
}

}  // namespace game
