// The one checked conversion at its edges: doubles and wider integers into int32 and int64, and
// milliseconds as a span (the truncation the rules use: double_extensions_test.cc).
#include "game/models/common/extensions/checked_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/exceptions.h"

namespace game {
namespace {

constexpr double kConvertInf = std::numeric_limits<double>::infinity();
constexpr double kConvertNan = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Each row is converted to both widths, and nullopt means the conversion is refused. The fraction
// is dropped before the range is tested: 2147483647.9 becomes 2147483647 and fits int32, while
// 2147483648.0 has no int32 but still has an int64.
TEST(CheckedConvertTest, ADoubleHasAnIntegerWhenItsTruncationFits) {
  struct Case {
    double value;
    std::optional<int32_t> in32;
    std::optional<int64_t> in64;
  };
  const Case cases[] = {
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {-0.9, 0, 0},
      {2.9, 2, 2},
      {-2.9, -2, -2},
      {2147483647.9, 2147483647, 2147483647},
      {2147483648.0, std::nullopt, 2147483648LL},
      {-2147483648.9, -2147483647 - 1, -2147483648LL},  // truncates to INT32_MIN itself
      {-2147483649.0, std::nullopt, -2147483649LL},
      // 2^63 is the first double beyond int64; the one below it is the largest that fits.
      {9223372036854774784.0, std::nullopt, 9223372036854774784LL},
      {9223372036854775808.0, std::nullopt, std::nullopt},
      {-9223372036854775808.0, std::nullopt, kInt64Min},
      {-9223372036854777856.0, std::nullopt, std::nullopt},  // the next double below
      {1e300, std::nullopt, std::nullopt},
      {-1e300, std::nullopt, std::nullopt},
      {kConvertInf, std::nullopt, std::nullopt},
      {-kConvertInf, std::nullopt, std::nullopt},
      {kConvertNan, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Puts the row's value into a failure message, since the loop's expectations share the same
    // two source lines.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CheckedConvert<int32_t>(c.value), c.in32);
    EXPECT_EQ(CheckedConvert<int64_t>(c.value), c.in64);
  }
  // Checked while compiling, so the conversion has to stay usable in constant expressions; a wrong
  // result here stops the build instead of failing a test.
  static_assert(CheckedConvert<int32_t>(-1.5) == -1);
  // -0.5 truncates to 0, which an unsigned type holds, while -1.0 truncates to -1, which it does
  // not.
  static_assert(!CheckedConvert<uint32_t>(-1.0) && CheckedConvert<uint32_t>(-0.5) == 0u);
}

TEST(CheckedConvertTest, AWiderIntegerHasANarrowerOneOnlyInsideItsRange) {
  struct Case {
    int64_t value;
    std::optional<int32_t> in32;
  };
  const Case cases[] = {
      {0, 0},
      {2147483647, 2147483647},
      {2147483648LL, std::nullopt},
      {-2147483648LL, -2147483647 - 1},
      {-2147483649LL, std::nullopt},
      {kInt64Max, std::nullopt},
      {kInt64Min, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CheckedConvert<int32_t>(c.value), c.in32);
  }
  // A plain cast would turn -1 into 2^64 - 1, so the sign has to be looked at as well as the
  // width. The unsigned 7u covers a source whose signedness differs from the target's.
  static_assert(!CheckedConvert<uint64_t>(int64_t{-1}) && CheckedConvert<int32_t>(7u) == 7);
}

TEST(CheckedMillisecondsTest, WholeMillisecondsHalvesAwayFromZeroAndNoneBeyondASpan) {
  // The span's ticks are 100 ns: it holds INT64_MAX / 10000 whole milliseconds either way.
  constexpr int64_t kMostMs = kInt64Max / base::TimeSpan::TicksPerMillisecond;
  struct Case {
    double milliseconds;
    std::optional<int64_t> span;  // in milliseconds, or none: refused
  };
  // kMostMs is 922337203685477, below 2^53, so it and its neighbour are exact as doubles. The
  // factor 1.01 goes about 9.2e12 ms past the limit, well clear of any rounding at the edge.
  const Case cases[] = {
      {0.0, 0},
      {1.5, 2},
      {-1.5, -2},
      {1.4999, 1},
      {0.4999, 0},
      {static_cast<double>(kMostMs - 1), kMostMs - 1},
      {static_cast<double>(kMostMs) * 1.01, std::nullopt},
      {-static_cast<double>(kMostMs) * 1.01, std::nullopt},
      {1e16, std::nullopt},
      {1e300, std::nullopt},
      {kConvertInf, std::nullopt},
      {-kConvertInf, std::nullopt},
      {kConvertNan, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    // Asks whether a span is expected, not whether it is nonzero: the rows expecting 0 ms take
    // this branch too.
    if (c.span) {
      EXPECT_EQ(CheckedMilliseconds(c.milliseconds, "seconds"),
                base::TimeSpan::FromMilliseconds(*c.span));
      continue;
    }
    try {
      (void)CheckedMilliseconds(c.milliseconds, "hours");
      // ADD_FAILURE records the miss and lets the loop go on to the remaining rows, where FAIL
      // would return from the test.
      ADD_FAILURE() << "converted";
    } catch (const base::ArgumentOutOfRangeException& e) {
      // The exception carries the name the caller passed in, so callers working in different units
      // can each report their own parameter.
      EXPECT_EQ(e.ParamName(), "hours");
    }
  }
}

}  // namespace
}  // namespace game
