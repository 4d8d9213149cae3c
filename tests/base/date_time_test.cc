/*
 * Checks the calendar type and the time span type: conversion between fields and ticks, range
 * limits, arithmetic, text patterns, Unix milliseconds and local time. Both types count 100 ns
 * ticks; a date counts them from the start of year 1 and also carries a kind, while a span is
 * signed. Tests that depend on the present time or the zone first pin it, with a clock override or
 * the TZ variable. The two types report range errors differently: date arithmetic throws
 * ArgumentOutOfRangeException, span arithmetic OverflowException.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "base/exceptions.h"

namespace base {
namespace {

// One moment as fields and as ticks, the fields in the order the constructor takes them. The last
// row of the table ends at .999, which leaves 9,999 ticks of that millisecond before MaxTicks.
struct CalendarCase {
  int year, month, day, hour, minute, second, millisecond;
  int64_t ticks;
};

// Ticks checked against the platform's values.
const CalendarCase kCalendar[] = {
    {1, 1, 1, 0, 0, 0, 0, 0},
    {1, 12, 31, 23, 59, 59, 999, 315'359'999'990'000},
    {4, 2, 29, 0, 0, 0, 0, 997'056'000'000'000},         // the first leap day
    {100, 3, 1, 0, 0, 0, 0, 31'292'352'000'000'000},     // 100 is no leap year
    {400, 12, 31, 0, 0, 0, 0, 126'226'944'000'000'000},  // last day of a 400-year cycle
    {1970, 1, 1, 0, 0, 0, 0, DateTime::UnixEpochTicks},
    {2000, 2, 29, 12, 30, 15, 250, 630'874'242'152'500'000},
    {2024, 12, 31, 23, 59, 59, 0, 638'712'863'990'000'000},
    {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9'999},
};

// Building and reading are each held against the table, so an error made the same way in both
// directions cannot cancel out.
TEST(DateTimeTest, CalendarFieldsAndTicksRoundTrip) {
  for (const CalendarCase& c : kCalendar) {
    SCOPED_TRACE(c.ticks);
    DateTime built(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
    EXPECT_EQ(built.Ticks(), c.ticks);
    DateTime read(c.ticks);
    EXPECT_EQ(read.Year(), c.year);
    EXPECT_EQ(read.Month(), c.month);
    EXPECT_EQ(read.Day(), c.day);
    EXPECT_EQ(read.Hour(), c.hour);
    EXPECT_EQ(read.Minute(), c.minute);
    EXPECT_EQ(read.Second(), c.second);
    EXPECT_EQ(read.Millisecond(), c.millisecond);
  }
}

TEST(DateTimeTest, EveryDayOfFourHundredYearsRoundTrips) {
  // Days run on without a gap across every month, leap day and century of one full cycle.
  DateTime day(1600, 1, 1);
  // Zero lets the first day, the 1st, pass as the successor of the previous one.
  int previousDay = 0;
  // 400 years of 365 days plus 97 leap days: 100 multiples of four, less the four century years,
  // plus the one divisible by 400.
  for (int i = 0; i < 146'097; ++i) {
    DateTime again(day.Year(), day.Month(), day.Day());
    ASSERT_EQ(again.Ticks(), day.Ticks());
    ASSERT_TRUE(day.Day() == previousDay + 1 || day.Day() == 1);
    previousDay = day.Day();
    day += TimeSpan::FromDays(1);
  }
  EXPECT_EQ(day, DateTime(2000, 1, 1));
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
  EXPECT_THROW(DateTime::IsLeapYear(0), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::DaysInMonth(2023, 13), ArgumentOutOfRangeException);
}

TEST(DateTimeTest, OutOfRangeConstructionFails) {
  EXPECT_THROW(DateTime(0, 12, 31), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime(2023, 1, 1, 0, 60, 0), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime(2023, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
  // Caught by hand because EXPECT_THROW checks the type alone, and the parameter name matters here
  // too.
  try {
    DateTime(-1);
    FAIL();
  } catch (const ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "ticks");
  }
}

TEST(DateTimeTest, ArithmeticStaysInRange) {
  DateTime max = DateTime::MaxValue();
  EXPECT_EQ(max.Ticks(), DateTime::MaxTicks);
  EXPECT_THROW(max + TimeSpan(1), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), ArgumentOutOfRangeException);
  // From here the raw 64-bit result would itself overflow, for example 0 - INT64_MIN, so the range
  // has to be checked without relying on a wrapped sum. The error stays the date's own, not an
  // OverflowException.
  EXPECT_THROW(max + TimeSpan::MaxValue(), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::MinValue() - TimeSpan::MinValue(), ArgumentOutOfRangeException);
  EXPECT_THROW(max - TimeSpan::MinValue(), ArgumentOutOfRangeException);
  DateTime utc(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
  // The sum keeps the kind of the date it started from.
  DateTime later = utc + TimeSpan::FromHours(36);
  EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(later, DateTime(2020, 1, 2, 12, 0, 0));  // kinds do not take part in comparison
  EXPECT_EQ(later - utc, TimeSpan::FromHours(36));
  EXPECT_LT(utc, later);
}

TEST(DateTimeTest, UnixMillisecondsTruncateTowardZero) {
  // 9,999 ticks are one short of a millisecond, so both sides of the epoch give 0; flooring would
  // give -1 for the second.
  EXPECT_EQ(DateTime(DateTime::UnixEpochTicks + 9'999).ToUnixTimeMilliseconds(), 0);
  EXPECT_EQ(DateTime(DateTime::UnixEpochTicks - 9'999).ToUnixTimeMilliseconds(), 0);
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999).ToUnixTimeMilliseconds(), -1);
  DateTime back = DateTime::FromUnixTimeMilliseconds(-1);
  EXPECT_EQ(back.ToString("yyyy-MM-dd HH:mm:ss.fff"), "1969-12-31 23:59:59.999");
  EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);
  // Compared in milliseconds, not ticks: MaxValue ends in 9,999 ticks below a millisecond, which
  // the conversion drops.
  EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(DateTime::MaxValue().ToUnixTimeMilliseconds())
                .ToUnixTimeMilliseconds(),
            DateTime::MaxValue().ToUnixTimeMilliseconds());
  // One millisecond before the start of year 1; the next check is the first millisecond of year
  // 10000.
  EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(-62'135'596'800'001),
               ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(253'402'300'800'000),
               ArgumentOutOfRangeException);
}

TEST(DateTimeTest, CustomPatterns) {
  DateTime t(2009, 6, 15, 13, 45, 30, 617);
  // Fractions are cut, not rounded: .617 gives 61 for two digits. Lowercase f pads with zeros
  // where uppercase F drops them. Quotes and the backslash mark literal text, and % lets a single
  // letter stand as a custom pattern.
  const std::pair<const char*, const char*> cases[] = {
      {"HH:mm:ss.fff", "13:45:30.617"},
      {"yyyy-MM-dd", "2009-06-15"},
      {"d/M/yy", "15/6/09"},
      {"h:mm tt", "1:45 PM"},
      {"hh t", "01 P"},
      {"ddd, dd MMM yyyy", "Mon, 15 Jun 2009"},
      {"dddd MMMM", "Monday June"},
      {"ss.ff", "30.61"},
      {"ss.fffffff", "30.6170000"},
      {"ss.FFFFFFF", "30.617"},
      {"'at' HH\\h", "at 13h"},
      {"\"T\"HH", "T13"},
      {"%H", "13"},
      {"yyyyy", "02009"},
  };
  for (auto [pattern, expected] : cases) EXPECT_EQ(t.ToString(pattern), expected) << pattern;
  // With no fraction left to show, the point before it goes too.
  EXPECT_EQ(DateTime(2009, 6, 15, 13, 45, 30).ToString("ss.FFF"), "30");
  EXPECT_EQ(DateTime(2009, 6, 15, 0, 5, 0).ToString("h:mm tt"), "12:05 AM");
  EXPECT_EQ(t.ToString(), "06/15/2009 13:45:30");
  // An unclosed quote, an escape with nothing after it, and eight fraction digits where a tick
  // resolves seven.
  EXPECT_THROW(t.ToString("'open"), FormatException);
  EXPECT_THROW(t.ToString("HH\\"), FormatException);
  EXPECT_THROW(t.ToString("ffffffff"), FormatException);
}

TEST(DateTimeTest, DayOfWeekAndDate) {
  EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime(2024, 3, 10).DayOfWeek(), DayOfWeek::Sunday);
  EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
  DateTime t(2024, 3, 10, 5, 6, 7, DateTimeKind::Local);
  // Date drops the time of day but keeps the kind.
  EXPECT_EQ(t.Date(), DateTime(2024, 3, 10));
  EXPECT_EQ(t.Date().Kind(), DateTimeKind::Local);
  EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 5, 6, 7));
}

TEST(DateTimeTest, NowFollowsTheClockOverride) {
  DateTime start(2021, 5, 6, 7, 8, 9, DateTimeKind::Utc);
  // The arguments are the tick count, the UTC time and the local offset, so local time here does
  // not depend on the machine's zone.
  ScopedClockOverride clock(Ticks{0}, start.Ticks(), std::chrono::hours(2));
  EXPECT_EQ(DateTime::UtcNow(), start);
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::Now(), start + TimeSpan::FromHours(2));
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(start.ToLocalTime(), DateTime::Now());
  // Advance moves the wall clock along with the tick count: 09 s + 1.5 s reads 10.500.
  clock.Advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(DateTime::UtcNow().ToString("HH:mm:ss.fff"), "07:08:10.500");
}

// NOLINTBEGIN(concurrency-mt-unsafe): only the test thread runs while the zone is changed.
TEST(DateTimeTest, LocalTimeFollowsTheZoneRules) {
  // A zone given by rule, so no zone database is needed; restored afterwards.
  const char* saved = std::getenv("TZ");
  // Copied, because the pointer from getenv may no longer be valid once setenv has run.
  std::string previous = saved ? saved : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  // Makes the C library read TZ again; the same call is needed after the restore below.
  tzset();
  // Five hours behind UTC in winter; the July case below is four behind, as daylight time runs
  // from March to November.
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(),
            DateTime(2024, 1, 15, 7, 0, 0));
  DateTime summer = DateTime(2024, 7, 15, 12, 0, 0, 500, DateTimeKind::Utc).ToLocalTime();
  EXPECT_EQ(summer, DateTime(2024, 7, 15, 8, 0, 0, 500));
  EXPECT_EQ(summer.Kind(), DateTimeKind::Local);
  EXPECT_EQ(summer.ToLocalTime(), summer);  // already local
  // Before 1970 the instant's second is floored, not truncated toward zero.
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500).ToLocalTime(),
            DateTime(1969, 12, 31, 18, 59, 59, 500));
  EXPECT_EQ(DateTime::MinValue().ToLocalTime(), DateTime::MinValue());  // pinned to the range
  // The checks above are EXPECTs, which do not leave the test when they fail, so the restore is
  // still reached. A variable that was absent is removed, since an empty TZ is not the same as
  // none.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}
// NOLINTEND(concurrency-mt-unsafe)

TEST(TimeSpanTest, ExactConversionsAndComponents) {
  EXPECT_EQ(TimeSpan::FromMilliseconds(1500).Ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::FromSeconds(1).Ticks(), TimeSpan::TicksPerSecond);
  EXPECT_EQ(TimeSpan::FromDays(1), TimeSpan::FromHours(24));
  // Components are cut toward zero and each carries the sign: -90 minutes is -1 hour and -30
  // minutes.
  EXPECT_EQ(TimeSpan::FromMinutes(-90).Hours(), -1);
  EXPECT_EQ(TimeSpan::FromMinutes(-90).Minutes(), -30);
  TimeSpan span(1, 2, 3, 4, 5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  EXPECT_DOUBLE_EQ(TimeSpan(15'005).TotalMilliseconds(), 1.5005);
  EXPECT_EQ(TimeSpan(Ticks{42}).AsTicks(), Ticks{42});
}

// Bit for bit the reciprocal form, which differs from a division in the last bit.
TEST(TimeSpanTest, TotalMinutesAndSecondsMultiplyByTheReciprocal) {
  EXPECT_EQ(TimeSpan::FromMilliseconds(900).TotalMinutes(), 0.015000000000000001);
  EXPECT_NE(TimeSpan::FromMilliseconds(900).TotalMinutes(), 900.0 / 60'000.0);
  for (int64_t ms : {0, 100, 900, 1300, 59'900, -700, 36'000'000}) {
    const auto ticks = static_cast<double>(ms * TimeSpan::TicksPerMillisecond);
    // Compared with EXPECT_EQ because EXPECT_DOUBLE_EQ tolerates a few units in the last place,
    // the very difference at stake.
    EXPECT_EQ(TimeSpan::FromMilliseconds(ms).TotalMinutes(), ticks * (1.0 / 600'000'000));
    EXPECT_EQ(TimeSpan::FromMilliseconds(ms).TotalSeconds(), ticks * (1.0 / 10'000'000));
  }
}

TEST(TimeSpanTest, OverflowFails) {
  // The division gives the last whole day count that fits, 10,675,199; one more overflows.
  EXPECT_THROW(TimeSpan::FromDays(INT64_MAX / TimeSpan::TicksPerDay + 1), OverflowException);
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowException);
  EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), OverflowException);
  // The negative range reaches one tick further than the positive, so 0 minus the minimum is one
  // too large, while -1 minus it is exactly the maximum.
  EXPECT_THROW(TimeSpan(0) - TimeSpan::MinValue(), OverflowException);
  EXPECT_EQ(TimeSpan(-1) - TimeSpan::MinValue(), TimeSpan::MaxValue());
  EXPECT_THROW(-TimeSpan::MinValue(), OverflowException);
  // The 24 hours carry into one day too many; the constructor reports this as an argument error,
  // unlike the arithmetic above.
  EXPECT_THROW(TimeSpan(INT64_MAX / TimeSpan::TicksPerDay, 24, 0, 0), ArgumentOutOfRangeException);
}

TEST(TimeSpanTest, ConstantText) {
  // Days and the seven-digit fraction appear only when they are not zero, and one minus sign
  // stands before the whole text.
  EXPECT_EQ(TimeSpan().ToString(), "00:00:00");
  EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
  EXPECT_EQ(TimeSpan::FromSeconds(-90).ToString(), "-00:01:30");
  // The minimum has no positive counterpart in 64 bits, so its digits cannot come from simply
  // negating it.
  EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}

}  // namespace
}  // namespace base
