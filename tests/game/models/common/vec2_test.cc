/*
 * Fixes the exact results of the integer and double vectors and of their Ref counterparts:
 * arithmetic, distance, equality, hash, text and JSON. Integer coordinates wrap and convert in a
 * defined way at the limits, while double coordinates compare within a tolerance. Value and Ref
 * forms convert into each other and can be compared, so the tests also hold them to the same hash.
 * Most expected values are worked out by hand, so a change of formula shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "game/models/common/vec2_double.h"
#include "game/models/common/vec2_double_ref.h"
#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "json/json_main.h"

namespace game {
namespace {

// The two ends of the coordinate range, where wrapping and failed conversions show.
constexpr int32_t kCoordMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kCoordMax = std::numeric_limits<int32_t>::max();

TEST(Vec2IntTest, MovesAndArithmeticWrapAroundIn32Bits) {
  const Vec2Int v(1, 2);
  EXPECT_EQ(v.ChangeX(3), Vec2Int(4, 2));
  EXPECT_EQ(v.ChangeY(-5), Vec2Int(1, -3));
  EXPECT_EQ(v.WithX(9), Vec2Int(9, 2));
  EXPECT_EQ(v.WithY(7), Vec2Int(1, 7));
  EXPECT_EQ(v + Vec2Int(10, 20), Vec2Int(11, 22));
  EXPECT_EQ(v - Vec2Int(10, 20), Vec2Int(-9, -18));
  EXPECT_EQ(v + 5, Vec2Int(6, 7));
  EXPECT_EQ(v - 5, Vec2Int(-4, -3));
  // X passes the top and wraps to the minimum, while Y starts at the minimum and just goes up by
  // one. Signed overflow is undefined in C++, so this result cannot rest on plain int32_t
  // addition.
  EXPECT_EQ(Vec2Int(kCoordMax, kCoordMin) + 1, Vec2Int(kCoordMin, kCoordMin + 1));
  EXPECT_EQ(Vec2Int(kCoordMin, 0) - Vec2Int(1, 0), Vec2Int(kCoordMax, 0));
  EXPECT_EQ(Vec2Int(kCoordMax, 0).ChangeX(1), Vec2Int(kCoordMin, 0));
  EXPECT_EQ(Vec2Int::Zero, Vec2Int(0, 0));
}

TEST(Vec2IntTest, FloatProductsAndQuotientsTruncateTowardZeroThroughTheCheckedConversion) {
  // One row of the table; the flag chooses between v / f and v * f.
  struct Case {
    Vec2Int v;
    float f;
    bool divide;
    Vec2Int expected;
  };
  // In the first row 5 * 0.5 is 2.5 and 7 * 0.5 is 3.5, cut to 2 and 3. The negative rows tell
  // truncation from rounding down: -2.5 must give -2, not -3.
  const Case cases[] = {
      {{5, 7}, 0.5f, false, {2, 3}},
      {{5, 7}, 2.0f, true, {2, 3}},
      {{-5, 7}, 0.5f, false, {-2, 3}},
      {{-5, -7}, 2.0f, true, {-2, -3}},
      // Single precision: 16777217 becomes 16777216 before the product.
      {{16777217, 3}, 1.0f, false, {16777216, 3}},
      // No int32 result: the platform's INT32_MIN, not undefined behaviour.
      {{kCoordMax, 1}, 2.0f, false, {kCoordMin, 2}},
      {{1, -1}, 0.0f, true, {kCoordMin, kCoordMin}},  // +inf and -inf
      {{0, 3}, 0.0f, true, {kCoordMin, kCoordMin}},   // NaN, and +inf
      {{1, 1}, std::numeric_limits<float>::quiet_NaN(), false, {kCoordMin, kCoordMin}},
  };
  for (const auto& c : cases) {
    // Names the failing row by its operands, as the rows carry no label of their own.
    SCOPED_TRACE(c.v.ToString() + (c.divide ? " / " : " * ") + std::to_string(c.f));
    EXPECT_EQ(c.divide ? c.v / c.f : c.v * c.f, c.expected);
  }
}

TEST(Vec2IntTest, DistanceSumsTheSquaresWithoutOverflow) {
  // 9 + 16 is 25, so the root is exact and can be compared without a tolerance. The next check has
  // negative coordinates, whose squares give the same sum.
  EXPECT_EQ(Vec2Int(3, 4).DistanceTo(Vec2Int(0, 0)), 5.0);
  EXPECT_EQ(Vec2Int(0, 0).DistanceTo(Vec2Int(-3, -4)), 5.0);
  // 50000^2 * 2 exceeds int32: a 32-bit sum would wrap to a negative and give NaN.
  EXPECT_EQ(Vec2Int(0, 0).DistanceTo(Vec2Int(50000, 50000)), std::sqrt(5e9));
  // The largest differences: (-2^31)^2 twice is 2^63.
  EXPECT_EQ(Vec2Int(0, 0).DistanceTo(Vec2Int(kCoordMin, kCoordMin)),
            std::sqrt(9223372036854775808.0));
}

TEST(Vec2IntTest, EqualityWithMissingReferencesHashAndText) {
  const Vec2Int v(1, 2);
  const Vec2IntRef same(1, 2);
  const Vec2IntRef other(2, 1);
  // Equality accepts a null pointer on either side and answers unequal.
  const Vec2IntRef* missing = nullptr;
  EXPECT_TRUE(v == &same);
  EXPECT_TRUE(&same == v);
  EXPECT_FALSE(v == &other);
  EXPECT_FALSE(v == missing);
  EXPECT_FALSE(missing == v);
  EXPECT_TRUE(v != missing);
  EXPECT_TRUE(v.Equals(same));
  EXPECT_TRUE(same.Equals(v));
  // As a constructor argument, null gives the zero vector, whereas the comparisons above treat it
  // as no vector at all.
  EXPECT_EQ(Vec2Int(missing), Vec2Int(0, 0));
  EXPECT_EQ(Vec2Int(&other), Vec2Int(2, 1));

  // The hash is X * 397 XOR Y: 397 is 110001101 in binary, and XOR with 2 sets one more bit, which
  // makes 399.
  EXPECT_EQ(v.GetHashCode(), 399);  // 397 XOR 2
  EXPECT_EQ(Vec2Int(0, 0).GetHashCode(), 0);
  EXPECT_EQ(Vec2Int::GetHashCode(1, 2), 399);
  // The product is taken in unsigned arithmetic, where overflow wraps: 0x7FFFFFFF * 397 leaves
  // 0x7FFFFE73 in 32 bits, and XOR with the bits of -1 flips it to 0x8000018C.
  EXPECT_EQ(Vec2Int(kCoordMax, -1).GetHashCode(),
            static_cast<int32_t>(0x7FFFFFFFu * 397u ^ 0xFFFFFFFFu));
  EXPECT_EQ(std::hash<Vec2Int>()(v), 399u);
  EXPECT_EQ(Vec2Int(-3, 4).ToString(), "X: -3, Y: 4");
}

TEST(Vec2IntRefTest, NullAwareEqualityDistanceCloneAndJson) {
  Vec2IntRef a(3, -4);
  const Vec2IntRef b(3, -4);
  EXPECT_TRUE(Vec2IntRef::Equals(nullptr, nullptr));
  EXPECT_FALSE(Vec2IntRef::Equals(&a, nullptr));
  EXPECT_FALSE(Vec2IntRef::Equals(nullptr, &a));
  EXPECT_TRUE(Vec2IntRef::Equals(&a, &b));
  EXPECT_TRUE(a == b);
  // The cast selects the overload that takes a pointer.
  EXPECT_FALSE(a.Equals(static_cast<const Vec2IntRef*>(nullptr)));
  EXPECT_TRUE(a.Equals(&a));

  EXPECT_EQ(a.DistanceTo(Vec2IntRef(0, 0)), 5.0);
  // Written out by hand because the name of the parameter in the exception is checked too; FAIL is
  // reached only when the call returns.
  try {
    a.DistanceTo(nullptr);
    FAIL() << "no throw";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "other");
  }

  auto clone = a.Clone();
  EXPECT_NE(clone.get(), &a);
  EXPECT_TRUE(*clone == a);
  // Changing the original after cloning shows that the clone holds coordinates of its own.
  a.X = 10;
  EXPECT_EQ(clone->X, 3);

  // Value and Ref forms can compare equal, so their hashes have to agree; CalcHash and
  // core::Hash::Of must give the same number.
  EXPECT_EQ(b.GetHashCode(), Vec2Int(3, -4).GetHashCode());
  EXPECT_EQ(b.CalcHash(), b.GetHashCode());
  EXPECT_EQ(core::Hash::Of(b), b.GetHashCode());
  EXPECT_EQ(b.ToString(), "(3; -4)");

  EXPECT_EQ(json::ToJsonStr(b), R"({"x":3,"y":-4})");
  auto back = json::FromJsonStr<Vec2IntRef>(R"({"x":3,"y":-4})");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->X, 3);
  EXPECT_EQ(back->Y, -4);
  // Fields missing from the JSON leave the coordinates at zero instead of failing the parse.
  auto empty = json::FromJsonStr<Vec2IntRef>("{}");
  EXPECT_TRUE(*empty == Vec2IntRef(0, 0));
}

TEST(Vec2DoubleRefTest, ToleranceMovesAsNewObjectsDistanceAndText) {
  const Vec2DoubleRef v(1.0, 2.0);
  // Differences of 0.0009 and 0.0005 still count as equal, while the 0.002 in the next vector does
  // not.
  const Vec2DoubleRef near(1.0009, 1.9995);
  const Vec2DoubleRef far(1.002, 2.0);
  EXPECT_TRUE(v == near);
  EXPECT_FALSE(v == far);
  EXPECT_TRUE(v.Equals(1.0009, 1.9995));
  EXPECT_TRUE(v.Equals(Vec2Double(1.0009, 1.9995)));
  EXPECT_FALSE(v.Equals(static_cast<const Vec2DoubleRef*>(nullptr)));
  EXPECT_TRUE(Vec2DoubleRef::Equals(nullptr, nullptr));
  EXPECT_FALSE(Vec2DoubleRef::Equals(&v, nullptr));

  // The moves return a pointer to a new object, so the result is read through it and the original
  // can stay const.
  auto moved = v.ChangeX(3.0);
  auto placed = v.WithY(7.0);
  EXPECT_EQ(moved->X, 4.0);
  EXPECT_EQ(moved->Y, 2.0);
  EXPECT_EQ(placed->X, 1.0);
  EXPECT_EQ(placed->Y, 7.0);
  EXPECT_EQ(v.ChangeY(-1.0)->Y, 1.0);
  EXPECT_EQ(v.WithX(-1.5)->X, -1.5);
  EXPECT_EQ(v.X, 1.0);  // the receiver is unchanged
  EXPECT_EQ(v.Y, 2.0);
  EXPECT_NE(v.Clone().get(), &v);

  EXPECT_EQ(Vec2DoubleRef(0.0, 0.0).DistanceTo(3.0, 4.0), 5.0);
  EXPECT_EQ(Vec2DoubleRef(1.0, 1.0).DistanceTo(Vec2DoubleRef(4.0, 5.0)), 5.0);
  EXPECT_THROW(v.DistanceTo(nullptr), base::ArgumentNullException);

  EXPECT_EQ(Vec2DoubleRef(Vec2IntRef(2, -3)).Y, -3.0);
  EXPECT_EQ(Vec2DoubleRef(Vec2Int(2, -3)).X, 2.0);
  EXPECT_EQ(Vec2DoubleRef(1.5, -0.25).ToString(), "X:1.5,Y:-0.25");
  // Whole numbers are written without a decimal point, and 0.1 without the digits of its inexact
  // binary form.
  EXPECT_EQ(Vec2DoubleRef(2.0, 0.1).ToString(), "X:2,Y:0.1");

  auto back = json::FromJsonStr<Vec2DoubleRef>(R"({"x":1.5,"y":-2})");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->X, 1.5);
  EXPECT_EQ(back->Y, -2.0);
  EXPECT_EQ(json::ToJsonStr(*back), R"({"x":1.5,"y":-2})");
}

TEST(Vec2DoubleTest, ToleranceHashAndConversions) {
  const Vec2Double v(1.0, 2.0);
  EXPECT_TRUE(v == Vec2Double(1.0009, 1.9995));
  // One coordinate out of tolerance is enough: X is identical here and Y is off by 0.002.
  EXPECT_FALSE(v == Vec2Double(1.0, 2.002));
  EXPECT_EQ(Vec2Double(0.0, 0.0).DistanceTo(Vec2Double(-3.0, 4.0)), 5.0);
  EXPECT_EQ(Vec2Double(Vec2Int(3, 4)).X(), 3.0);
  EXPECT_EQ(Vec2Double(Vec2IntRef(3, 4)).Y(), 4.0);
  EXPECT_EQ(Vec2Double(Vec2DoubleRef(0.5, 4.0)).X(), 0.5);
  EXPECT_EQ(v.Clone().Y(), 2.0);
  EXPECT_EQ(v.ToString(), "X:1,Y:2");

  // hash(X) * 397 XOR hash(Y), each double's hash its 64 bits folded to 32 (1.0 is
  // 0x3FF0000000000000, 2.0 is 0x4000000000000000).
  const auto expected = static_cast<int32_t>(0x3FF00000u * 397u ^ 0x40000000u);
  // The low halves of 1.0 and 2.0 are zero, so folding leaves the high halves. 0x3FF00000 * 397
  // keeps 0x27300000 in 32 bits, and XOR with 0x40000000 gives 0x67300000.
  EXPECT_EQ(v.GetHashCode(), expected);
  EXPECT_EQ(Vec2DoubleRef(1.0, 2.0).GetHashCode(), expected);
}

}  // namespace
}  // namespace game
