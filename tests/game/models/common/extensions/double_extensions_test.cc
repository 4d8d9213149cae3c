/*
 * Pins the numeric rules for doubles: comparisons with a tolerance of 0.001, rounding under two
 * midpoint rules, rounding to decimal digits, and truncation to int32. Rounding to a whole number
 * exists in a double form, which is compared with std::round, and in an int32 form, which must
 * also answer for values it cannot hold. Those answers are the int32 minimum, not an exception. A
 * bad digit count, in contrast, does throw.
 */
#include "game/models/common/extensions/double_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/exceptions.h"
#include "game/models/common/extensions/checked_conversion.h"

namespace game {
namespace {

// Stands in the tables both for the true minimum and for "no int32 result".
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");

TEST(DoubleExtensionsTest, ToleranceBoundsOfTheGameRules) {
  // Despite the name, the bound is 0.001 and not 0: everything below it counts as less, so 0.0 and
  // 0.0005 do. Exactly 0.001 is neither less nor greater, but it is zero, since IsZero includes
  // its bounds.
  EXPECT_TRUE(IsLessThanZero(0.0));
  EXPECT_TRUE(IsLessThanZero(0.0005));
  EXPECT_FALSE(IsLessThanZero(0.001));
  EXPECT_FALSE(IsGreaterThanZero(0.001));
  EXPECT_TRUE(IsGreaterThanZero(0.0011));
  EXPECT_TRUE(IsZero(-0.001));
  EXPECT_TRUE(IsZero(0.001));
  EXPECT_FALSE(IsZero(0.0011));
  EXPECT_TRUE(IsNonZero(-0.0011));
  // 1.001 - 1.0 is just below 0.001 in doubles.
  EXPECT_TRUE(IsEqualTo(1.0, 1.001));
  EXPECT_FALSE(IsEqualTo(1.0, 1.002));
  // The difference of two NaNs is NaN, which is within no tolerance.
  EXPECT_FALSE(IsEqualTo(kNan, kNan));

  EXPECT_TRUE(IsLessThanZero(0.0005f));
  // 0.001f widened to double is about 0.00100000005, above the double 0.001. The float form
  // therefore needs a float bound; comparing in double would make this true.
  EXPECT_FALSE(IsGreaterThanZero(0.001f));
  EXPECT_TRUE(IsZero(-0.001f));
  EXPECT_TRUE(IsEqualTo(1.0f, 1.0009f));
  EXPECT_FALSE(IsEqualTo(1.0f, 1.002f));
  EXPECT_TRUE(IsNonZero(0.5f));
  EXPECT_EQ(Ceiling(1.2), 2.0);
  EXPECT_EQ(Floor(-1.2), -2.0);
}

TEST(DoubleExtensionsTest, RoundingToAWholeNumberByTheMidpointRule) {
  struct Case {
    double v;
    MidpointRounding mode;
    int32_t expected;
  };
  const auto Away = MidpointRounding::AwayFromZero;
  const auto Even = MidpointRounding::ToEven;
  // The range is tested after rounding. -2147483648.5 rounds to even as -2147483648, a real
  // result, while away from zero it becomes -2147483649, which does not fit; both rows end at kMin
  // for different reasons.
  const Case cases[] = {
      {2.5, Away, 3},
      {2.5, Even, 2},
      {-2.5, Away, -3},
      {-2.5, Even, -2},
      {3.5, Even, 4},
      {0.5, Even, 0},
      {1.5, Even, 2},
      {2.4999999999999996, Away, 2},
      {0.49999999999999994, Away, 0},  // floor(v + 0.5) would give 1
      {-7.6, Even, -8},
      {4503599627370497.0, Even, kMin},  // whole, but beyond int32
      {2147483647.4, Even, 2147483647},
      {-2147483648.5, Even, kMin},
      {-2147483648.5, Away, kMin},
      {kNan, Even, kMin},
      {kInf, Away, kMin},
      {-kInf, Even, kMin},
  };
  for (const auto& c : cases) {
    // std::to_string prints six decimals, so the row 2.4999999999999996 is labelled "2.500000
    // away", the same as the first row.
    SCOPED_TRACE(std::to_string(c.v) + (c.mode == Away ? " away" : " even"));
    EXPECT_EQ(Rounded(c.v, c.mode), c.expected);
  }
  // -0.3 rounds to -0.0. An equality check would not notice a lost sign, because -0.0 == 0.0.
  EXPECT_TRUE(std::signbit(RoundToWhole(-0.3, Even)));
  EXPECT_TRUE(std::signbit(RoundToWhole(-0.3, Away)));
}

TEST(DoubleExtensionsTest, RoundingAwayFromZeroAgreesWithTheLibrarysRound) {
  // std::round rounds halves away from zero; the whole-number form must match it bit for bit,
  // zeros' signs, values past 2^52 and the neighbours of halves included.
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           -0.5,
                           1.5,
                           -1.5,
                           0.49999999999999994,
                           -0.49999999999999994,
                           0.5000000000000001,
                           2.4999999999999996,
                           -2.5000000000000004,
                           1e-320,
                           -0.7,
                           123456.49999999999,
                           4503599627370495.5,
                           -4503599627370495.5,
                           4503599627370497.0,
                           9007199254740993.0,
                           1e300,
                           -1e300,
                           kInf,
                           -kInf};
  for (const double v : values) {
    SCOPED_TRACE(v);
    const double rounded = RoundToWhole(v, MidpointRounding::AwayFromZero);
    EXPECT_EQ(rounded, std::round(v));
    // The equality above treats both zeros as the same, so the sign is compared on its own.
    EXPECT_EQ(std::signbit(rounded), std::signbit(std::round(v)));
  }
  // NaN is kept out of the table because it is not equal to itself, and EXPECT_EQ would fail on a
  // correct result.
  EXPECT_TRUE(std::isnan(RoundToWhole(kNan, MidpointRounding::AwayFromZero)));
}

TEST(DoubleExtensionsTest, RoundingToDigitsScalesByThePowerOfTen) {
  const auto Away = MidpointRounding::AwayFromZero;
  const auto Even = MidpointRounding::ToEven;
  EXPECT_EQ(Rounded(1.125, 2, Away), 1.13);  // 112.5 is exact
  EXPECT_EQ(Rounded(1.125, 2, Even), 1.12);
  EXPECT_EQ(Rounded(-1.125, 2, Away), -1.13);
  // 1.005 * 100 is 100.49999999999999: the scaled form gives 1.0, as the platform does, where
  // the decimal text would suggest 1.01.
  EXPECT_EQ(Rounded(1.005, 2, Away), 1.0);
  // The product with 100 falls just below 28.5, so there is no midpoint to round up.
  EXPECT_EQ(Rounded(0.285, 2, Away), 0.28);
  EXPECT_EQ(Rounded(2.5, 0, Even), 2.0);
  EXPECT_EQ(Rounded(0.1234567, 5, Even), 0.12346);
  EXPECT_EQ(Rounded(1e16 + 2.0, 3, Away), 1e16 + 2.0);  // at the limit: unchanged
  EXPECT_TRUE(std::isnan(Rounded(kNan, 2, Away)));
  for (int32_t digits : {-1, 16}) {
    try {
      Rounded(1.0, digits, Even);
      ADD_FAILURE() << digits;
    } catch (const base::ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), "digits");
    }
  }
}

// A result of kMin is ambiguous: -2147483648.9 truncates to it properly, while 2147483648.0 and
// NaN give it for want of a result. Callers that must tell these apart need CheckedConvert, which
// gives an empty optional.
TEST(CheckedConversionTest, TruncatesTowardZeroAndGivesInt32MinWithoutAResult) {
  struct Case {
    double v;
    int32_t expected;
  };
  const Case cases[] = {
      {0.0, 0},
      {-0.9, 0},
      {2.9, 2},
      {-2.9, -2},
      {2147483647.9, 2147483647},
      {-2147483648.9, kMin},  // truncates to INT32_MIN itself
      {2147483648.0, kMin},
      {-2147483649.0, kMin},
      {1e300, kMin},
      {kInf, kMin},
      {-kInf, kMin},
      {kNan, kMin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(TruncateToInt32(c.v), c.expected);
  }
  static_assert(TruncateToInt32(-1.5) == -1);
}

}  // namespace
}  // namespace game
