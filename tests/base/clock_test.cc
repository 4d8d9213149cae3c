/*
 * Checks the tick counters, the wall clock readings and the stopwatch, mostly under a scoped
 * override that the test moves by hand, so exact values can be expected without sleeping. An
 * override holds until its scope ends, and one tick is 100 ns, so a millisecond is 10,000 ticks.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace base {
namespace {

using std::chrono::milliseconds;

TEST(ClockTest, OverrideDrivesStopwatchAndTickCount) {
  ScopedClockOverride clock(milliseconds(5000));
  EXPECT_EQ(TickCount64(), 5000);
  Stopwatch watch = Stopwatch::StartNew();
  EXPECT_TRUE(watch.IsRunning());
  clock.Advance(milliseconds(250) + Ticks{3});
  // The three extra ticks are cut from the millisecond reading but kept in the tick reading.
  EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
  EXPECT_EQ(watch.ElapsedTicks(), 2'500'003);
  watch.Stop();
  clock.Advance(milliseconds(1000));  // not counted while stopped
  EXPECT_EQ(watch.Elapsed(), milliseconds(250) + Ticks{3});
  watch.Start();
  watch.Start();  // no restart while running
  clock.Advance(milliseconds(10));
  EXPECT_EQ(watch.ElapsedMilliseconds(), 260);
  watch.Restart();
  clock.Advance(milliseconds(1));
  EXPECT_EQ(watch.ElapsedMilliseconds(), 1);
  watch.Reset();
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.ElapsedTicks(), 0);
  // The stopped second counts here: 5000 + 250 + 1000 + 10 + 1 = 6261.
  EXPECT_EQ(TickCount64(), 6261);
}

TEST(ClockTest, OverridesNestAndRestore) {
  int64_t realStart = TickCount64();
  {
    ScopedClockOverride outer(milliseconds(100), 1'000);
    {
      ScopedClockOverride inner(milliseconds(7), 2'000, Ticks{5});
      EXPECT_EQ(TickCount64(), 7);
      EXPECT_EQ(UtcNowTicks(), 2'000);
      // Local time is the UTC reading plus the third argument: 2,000 + 5.
      EXPECT_EQ(LocalNowTicks(), 2'005);
    }
    EXPECT_EQ(TickCount64(), 100);
    EXPECT_EQ(UtcNowTicks(), 1'000);
  }
  EXPECT_GE(TickCount64(), realStart);  // the real steady clock again
}

TEST(ClockTest, OverrideIsReadableFromOtherThreads) {
  ScopedClockOverride clock;
  std::thread reader([] {
    for (int i = 0; i < 1000; ++i) {
      int64_t now = TickCount64();
      EXPECT_GE(now, 0);
      EXPECT_LE(now, 1000);
    }
  });
  for (int i = 0; i < 1000; ++i) clock.Advance(milliseconds(1));
  // The join comes first so that no reader outlives the override.
  reader.join();
  EXPECT_EQ(TickCount64(), 1000);
}

// The counter wraps at 2^32 ms; differences across the wrap stay the true span.
TEST(ClockTest, TickCountWrapsAndItsDifferencesSpanTheWrap) {
  ScopedClockOverride clock(milliseconds(int64_t{INT32_MAX} - 700));
  int32_t anchor = TickCount();
  EXPECT_EQ(anchor, INT32_MAX - 700);
  clock.Advance(milliseconds(1297));
  // 1297 - 700 = 597 steps past INT32_MAX; the first lands on INT32_MIN, leaving 596.
  EXPECT_EQ(TickCount(), INT32_MIN + 596);
  EXPECT_EQ(TickCountDifference(TickCount(), anchor), 1297);
  EXPECT_EQ(TickCountDifference(anchor, TickCount()), -1297);
  clock.Advance(milliseconds(int64_t{1} << 32));  // one whole turn later: the same reading
  EXPECT_EQ(TickCount(), INT32_MIN + 596);
}

TEST(ClockTest, RealTickCountNeverGoesBack) {
  int32_t previous = TickCount();
  for (int i = 0; i < 1000; ++i) {
    int32_t now = TickCount();
    // Compared by difference, because a plain comparison would fail if the counter wrapped
    // mid-loop.
    EXPECT_GE(TickCountDifference(now, previous), 0);
    previous = now;
  }
}

}  // namespace
}  // namespace base
