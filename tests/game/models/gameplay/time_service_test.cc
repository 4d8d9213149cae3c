/*
 * Drives the time services with a replaced clock whose millisecond counter and UTC wall time move
 * separately. The server time service keeps an anchor time and adds what the counter has advanced
 * since; SetUtcNow replaces the anchor. The local one reads the wall clock at each call. A clock
 * override has to be in place before the server service is constructed, as it takes its first
 * anchor then.
 */
#include "game/models/gameplay/time_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "base/clock.h"
#include "logging/log_manager.h"
#include "support/log_capture.h"

namespace game {
namespace {

using base::DateTime;
using base::TimeSpan;
using std::chrono::milliseconds;

class ServerTimeServiceTest : public ::testing::Test {
 protected:
  ServerTimeServiceTest() { logging::LogManager::TryInitializeDefault(); }

  static constexpr int64_t kDeviceUtc = 638'000'000'000'000'000;
  base::ScopedClockOverride clock{milliseconds(5'000), kDeviceUtc};
  test_support::LogCapture logs;
};

TEST_F(ServerTimeServiceTest, UncorrectedItFollowsTheDeviceClockOfItsConstructionByTheCounter) {
  ServerTimeService time;
  EXPECT_FALSE(time.IsCorrected());
  EXPECT_EQ(time.UtcNow(), DateTime(kDeviceUtc));
  clock.Advance(milliseconds(1'500));
  // The wall clock jumps back a day while the counter has gained 1'500 ms; the answer moves by the
  // counter's step alone.
  clock.SetUtcNow(kDeviceUtc - TimeSpan::TicksPerDay);  // the device's wall clock is not read again
  EXPECT_EQ(time.UtcNow(), DateTime(kDeviceUtc) + TimeSpan::FromMilliseconds(1'500));
  EXPECT_FALSE(time.IsCorrected());
}

TEST_F(ServerTimeServiceTest, AServerTimeIsTheNewAnchorAndTheCounterCountsFromIt) {
  ServerTimeService time;
  DateTime server(2026, 12, 28, 10, 0, 0, 0);
  time.SetUtcNow(server);
  EXPECT_TRUE(time.IsCorrected());
  EXPECT_EQ(time.UtcNow(), server);
  clock.Advance(milliseconds(250));
  EXPECT_EQ(time.UtcNow(), server + TimeSpan::FromMilliseconds(250));
}

// Anchor 700 ms before the counter's largest value, read 596 ms after its smallest.
TEST_F(ServerTimeServiceTest, ACounterWrapBetweenAnchorAndReadGivesTheTrueElapsedTime) {
  // The counter starts at INT32_MAX - 700. Advancing 1'297 uses 700 to reach the maximum, 1 to
  // wrap to INT32_MIN and 596 beyond it. The elapsed time is right only if the difference is taken
  // modulo 2^32.
  base::ScopedClockOverride wrapping(milliseconds(int64_t{INT32_MAX} - 700), kDeviceUtc);
  ServerTimeService time;
  DateTime server(2026, 12, 28, 10, 0, 0, 0);
  time.SetUtcNow(server);
  wrapping.Advance(milliseconds(1'297));
  ASSERT_EQ(base::TickCount(), INT32_MIN + 596);
  EXPECT_EQ(time.UtcNow(), server + TimeSpan::FromMilliseconds(1'297));
}

TEST_F(ServerTimeServiceTest, ATimeMoreThan100MsBehindWarnsAndIsStoredAllTheSame) {
  ServerTimeService time;
  DateTime server(2026, 12, 28, 10, 0, 0, 0);
  time.SetUtcNow(server);
  clock.Advance(milliseconds(1'000));
  // The service stands at server + 1'000 ms here. Each call moves the anchor, so the next lag is
  // measured from the time just stored: 1'000 to 950, 950 to 850, then 850 to 700.
  time.SetUtcNow(server + TimeSpan::FromMilliseconds(950));  // 50 ms behind
  time.SetUtcNow(server + TimeSpan::FromMilliseconds(850));  // exactly 100 ms: not more
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Warn), 0u);

  time.SetUtcNow(server + TimeSpan::FromMilliseconds(700));            // 150 ms behind
  EXPECT_EQ(time.UtcNow(), server + TimeSpan::FromMilliseconds(700));  // the clock stepped back
  ASSERT_EQ(logs.Count(logging::LoggingLevel::Warn), 1u);
  EXPECT_EQ(logs.Logs().back().Message,
            "Time received from server less than current time.\r\n"
            "ST:10:00:00 700, LT:10:00:00 850, D:00:00:00.1500000");
}

TEST(LocalTimeServiceTest, AnswersTheDevicesUtcClock) {
  base::ScopedClockOverride clock(milliseconds(0), 638'000'000'000'000'000);
  LocalTimeService time;
  EXPECT_EQ(time.UtcNow(), DateTime::UtcNow());
  // The wall clock moves 100'000'000 ticks, ten seconds, with the counter still at 0.
  clock.SetUtcNow(638'000'000'100'000'000);
  EXPECT_EQ(time.UtcNow().Ticks(), 638'000'000'100'000'000);
}

}  // namespace
}  // namespace game
