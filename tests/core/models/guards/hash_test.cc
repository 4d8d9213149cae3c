/*
 * Pins the hash as exact 32-bit numbers, so a change in the mixing shows up even when equal inputs
 * still hash alike. Hash::Of starts a builder, With folds one more value into it, and the result
 * compares as an int32_t. The tests go from single values to collections, then to enumeration
 * order and NaN.
 */
#include "core/models/guards/hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "json/json_main.h"

namespace core {
namespace {

enum class Kind : int32_t { Seven = 7 };

// Hands back the given number unchanged, so a table row shows whether CalcHash's result is used as
// it is: Record(42) must hash to 42.
struct Record : IHashable {
  explicit Record(int32_t hash) : hash(hash) {}
  int32_t CalcHash() const override { return hash; }
  int32_t hash;
};

// Adds pairs in list order, which lets a test build the same entries in two different orders.
base::Dictionary<int32_t, int32_t> Entries(
    std::initializer_list<std::pair<int32_t, int32_t>> entries) {
  base::Dictionary<int32_t, int32_t> dictionary;
  for (auto [key, value] : entries) dictionary.Add(key, value);
  return dictionary;
}

struct HashCase {
  const char* name;
  int32_t actual;
  int32_t expected;
};

TEST(HashTest, ValuesByKind) {
  // A step is h * 397 XOR the next hash: 1 * 397 ^ 2 = 399, and for the dictionary 5 * 397 ^ 7 =
  // 1990, key before value. 64-bit values fold as low half XOR high half, so 0x1'0000'0003 gives 3
  // ^ 1 = 2. The product wraps at 32 bits: INT32_MAX * 397 becomes 0x7FFFFE73, and XOR INT32_MAX
  // leaves 396.
  const HashCase cases[] = {
      {"int", Hash::Of(1), 1},
      {"int then int", Hash::Of(1).With(2), 399},
      {"then array", Hash::Of(1).With(2).With(std::vector<int32_t>{3, 4}), 62884804},
      {"dictionary", Hash::Of(Entries({{5, 7}})), 1990},
      {"std::map", Hash::Of(std::map<int32_t, int32_t>{{5, 7}}), 1990},
      {"text", Hash::Of("abc"), 1099313834},
      {"std::string", Hash::Of(std::string("abc")), 1099313834},
      {"UTF-16 text", Hash::Of(std::u16string(u"abc")), 1099313834},
      {"empty text", Hash::Of(""), 371857150},
      {"int64 -1", Hash::Of(int64_t{-1}), 0},
      {"int64 high and low", Hash::Of(int64_t{0x1'0000'0003}), 2},
      {"double 1.0", Hash::Of(1.0), 1072693248},
      {"float 1.0", Hash::Of(1.0f), 1065353216},
      {"float -0.0", Hash::Of(-0.0f), 0},
      {"double -0.0", Hash::Of(-0.0), std::numeric_limits<int32_t>::min()},
      {"true", Hash::Of(true), 1},
      {"false", Hash::Of(false), 0},
      {"enum", Hash::Of(Kind::Seven), 7},
      {"date-time, kind not hashed",
       Hash::Of(base::DateTime(0x1'0000'0002, base::DateTimeKind::Utc)), 3},
      {"hashable", Hash::Of(Record(42)), 42},
      {"hashable by pointer", Hash::Of(std::make_shared<Record>(42)), 42},
      {"missing reference", Hash::Of(1).With(std::shared_ptr<Record>()), 397},
      {"optional present", Hash::Of(std::optional<int32_t>(5)), 5},
      {"optional absent", Hash::Of(1).With(std::optional<int32_t>()), 397},
      {"text cut at unit 0", Hash::Of(std::string("ab\0cd", 5)), Hash::Of("ab")},
      {"overflow wraps", Hash::Of(INT32_MAX).With(INT32_MAX), 396},
  };
  for (const HashCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(HashTest, MissingAndEmptyCollectionsLeaveTheBuilderAlone) {
  // With returns a new builder and leaves this one as it was, so one start value serves the whole
  // test.
  const HashBuilder start = Hash::Of(5);
  EXPECT_EQ(start.With(std::vector<int32_t>{}), start);
  EXPECT_EQ(start.With(std::shared_ptr<std::vector<int32_t>>()), start);
  EXPECT_EQ(start.With(std::optional<std::vector<int32_t>>()), start);
  // The arguments (1, 3) make a vector of one element equal to 3, not the two elements 1 and 3.
  EXPECT_EQ(start.With(std::make_shared<std::vector<int32_t>>(1, 3)),
            start.With(std::vector<int32_t>{3}));
  EXPECT_EQ(start.With(base::Dictionary<int32_t, int32_t>()), start);
  EXPECT_EQ(Hash::Of(std::vector<int32_t>{}), 0);
  // [0] appends a zero: h becomes h * 397.
  EXPECT_EQ(start.With(std::vector<int32_t>{0}), 5 * 397);
}

TEST(HashTest, DictionaryHashFollowsEnumerationOrder) {
  // Keys and values are chained in sequence, not combined symmetrically: the first order gives
  // 62884804, the second 187081484.
  EXPECT_NE(Hash::Of(Entries({{1, 2}, {3, 4}})), Hash::Of(Entries({{3, 4}, {1, 2}})));
  // A null element still takes a step with hash 0, so it multiplies by 397, unlike a missing
  // collection, which takes no step.
  std::vector<std::shared_ptr<Record>> records{std::make_shared<Record>(3), nullptr};
  EXPECT_EQ(Hash::Of(records), 3 * 397);
}

// A NaN computed at run time has the bits of the machine's default NaN (negative on x86), one
// folded by the compiler or read from JSON is the positive quiet NaN: all hash alike.
TEST(HashTest, EveryNanHashesAsTheNanReadFromJson) {
  // The volatile operand keeps the compiler from folding the division, so the processor produces
  // this NaN.
  volatile double zero = 0.0;
  const double computed = zero / zero;
  const double parsed = json::FromJsonStr<double>("NaN");
  ASSERT_TRUE(std::isnan(computed));
  ASSERT_TRUE(std::isnan(parsed));
  EXPECT_EQ(Hash::Of(computed), Hash::Of(parsed));
  // This is 0x7FF80000, the high half of the positive quiet NaN XOR its zero low half; negating
  // the value must not bring the sign bit into the hash.
  EXPECT_EQ(Hash::Of(parsed), 2146959360);
  EXPECT_EQ(Hash::Of(-parsed), 2146959360);
  EXPECT_EQ(Hash::Of(json::FromJsonStr<double>(json::ToJsonStr(computed))), Hash::Of(computed));

  volatile float zeroF = 0.0f;
  const float computedF = zeroF / zeroF;
  const float parsedF = json::FromJsonStr<float>("NaN");
  ASSERT_TRUE(std::isnan(computedF));
  EXPECT_EQ(Hash::Of(computedF), Hash::Of(parsedF));
  EXPECT_EQ(Hash::Of(parsedF), 2143289344);
  EXPECT_EQ(Hash::Of(-parsedF), 2143289344);
}

}  // namespace
}  // namespace core
