// The bandwidth budget and the lags, on a clock the test drives: every wait of the code under
// test moves the process clocks and the timer schedule instead of sleeping.
#include "game/models/network/bottleneck_channel_factory.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "core/models/timers/custom_timer_factory.h"
#include "support/log_capture.h"
#include "support/manual_timer_schedule.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using base::TimeSpan;

class DrivenClock {
 public:
  // Lets the span pass on the clocks and the timer schedule, at once.
  void Sleep(TimeSpan span) {
    waits.push_back(span.Ticks() / TimeSpan::TicksPerMillisecond);
    clock.Advance(span.AsTicks());
    timers.Advance(span.AsTicks());
  }
  Latency::Sleeper Sleeper() {
    return [this](TimeSpan span) { Sleep(span); };
  }
  int64_t WaitedMs() const {
    int64_t total = 0;
    for (auto ms : waits) total += ms;
    return total;
  }

  base::ScopedClockOverride clock;
  core::test::ManualTimerSchedule timers;
  std::vector<int64_t> waits;
};

std::unique_ptr<json::Stream> StreamOfBytes(std::size_t n) {
  return std::make_unique<core::MemoryStream>(std::vector<std::uint8_t>(n, 7));
}

class BottleneckChannelFactoryTest : public ::testing::Test {
 protected:
  BottleneckChannelFactoryTest() {
    factory->SetLatency(std::make_shared<Latency>(TimeSpan(), TimeSpan(), TimeSpan()));
    factory->SetEnabled(true);
    factory->SetBandwidth(1000);
    factory->Initialize();
  }
  ~BottleneckChannelFactoryTest() override { factory->Uninitialize(); }

  // Reads the whole stream in blocks of 4096 bytes; answers the part sizes.
  static std::vector<int32_t> ReadAll(json::Stream& stream) {
    std::vector<std::uint8_t> block(4096);
    std::vector<int32_t> parts;
    while (int32_t n = stream.Read(block.data(), 0, 4096)) parts.push_back(n);
    return parts;
  }

  DrivenClock driven;
  core::test::ScopedService<core::ITimerFactory> timerFactory{
      std::make_shared<core::CustomTimerFactory>(driven.timers.Schedule())};
  std::shared_ptr<BottleneckChannelFactory> factory =
      std::make_shared<BottleneckChannelFactory>(driven.Sleeper());
};

TEST_F(BottleneckChannelFactoryTest, ReadsDirectlyUnlessEnabledWithABandwidth) {
  for (auto [enabled, bandwidth] : {std::pair{true, 0}, std::pair{false, 1000}}) {
    factory->SetEnabled(enabled);
    factory->SetBandwidth(bandwidth);
    auto stream = factory->Create(StreamOfBytes(5000), [] { return false; });
    EXPECT_NE(dynamic_cast<core::ChannelFactoryBase::DisabledChannel*>(stream.get()), nullptr);
    EXPECT_EQ(ReadAll(*stream), (std::vector<int32_t>{4096, 904}));
    EXPECT_THROW((void)stream->Length(), base::NotSupportedException);
    EXPECT_THROW(stream->Flush(), base::NotSupportedException);
    EXPECT_FALSE(stream->CanSeek());
  }
  EXPECT_TRUE(driven.waits.empty());
}

TEST_F(BottleneckChannelFactoryTest, OneChannelGetsOnePeriodsBudgetPerPeriod) {
  test_support::LogCapture logs;
  auto channel = factory->Create(StreamOfBytes(3000), [] { return false; });
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn, "Debug BottleneckChannelFactory created."));
  EXPECT_EQ(ReadAll(*channel), (std::vector<int32_t>{1000, 1000, 1000}));
  // Each spent budget waits in tenths of the period until the reset timer empties it.
  EXPECT_EQ(driven.WaitedMs(), 2000);
  EXPECT_EQ(driven.waits.front(), 100);
}

TEST_F(BottleneckChannelFactoryTest, OpenChannelsShareTheRemainingBudget) {
  auto first = factory->Create(StreamOfBytes(3000), [] { return false; });
  auto second = factory->Create(StreamOfBytes(3000), [] { return false; });
  std::vector<std::uint8_t> block(4096);
  EXPECT_EQ(first->Read(block.data(), 0, 4096), 500);   // half of 1000
  EXPECT_EQ(second->Read(block.data(), 0, 4096), 250);  // half of the 500 left
  EXPECT_EQ(second->Read(block.data(), 0, 100), 100);   // at most what was asked
  second.reset();                                       // one channel left: all that remains
  EXPECT_EQ(first->Read(block.data(), 0, 4096), 150);
  EXPECT_TRUE(driven.waits.empty());
}

// Bandwidth x period passes 2^63 from here on: the budget saturates instead of overflowing.
TEST_F(BottleneckChannelFactoryTest, TheLargestBandwidthReadsThrough) {
  for (int64_t periodMs : {1000, 1, 3'600'000}) {
    factory->SetResetPeriod(TimeSpan::FromMilliseconds(periodMs));
    factory->SetBandwidth(std::numeric_limits<int64_t>::max());
    auto channel = factory->Create(StreamOfBytes(10000), [] { return false; });
    EXPECT_EQ(ReadAll(*channel), (std::vector<int32_t>{4096, 4096, 1808})) << periodMs;
  }
  EXPECT_TRUE(driven.waits.empty());
}

TEST_F(BottleneckChannelFactoryTest, AbortFailsTheNextRead) {
  bool aborted = false;
  auto channel = factory->Create(StreamOfBytes(3000), [&] { return aborted; });
  std::vector<std::uint8_t> block(4096);
  EXPECT_EQ(channel->Read(block.data(), 0, 4096), 1000);
  aborted = true;
  try {
    channel->Read(block.data(), 0, 4096);
    FAIL();
  } catch (const base::ObjectDisposedException& e) {
    EXPECT_EQ(e.Message(), "aborted");
  }
}

TEST(LatencyTest, EveryPeriodHoldsOneLag) {
  DrivenClock driven;
  test_support::LogCapture logs;
  const auto start = base::DateTime::UtcNow();
  Latency latency(TimeSpan::FromSeconds(10), TimeSpan::FromSeconds(2), TimeSpan::FromSeconds(2),
                  driven.Sleeper());
  // A reader every 100 ms for three periods: each period's lag stops one of them.
  while (base::DateTime::UtcNow() - start < TimeSpan::FromSeconds(30)) {
    latency.TryWait();
    driven.clock.Advance(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(driven.waits.size(), 3u);
  for (auto ms : driven.waits) {
    EXPECT_GE(ms, 1900);
    EXPECT_LE(ms, 2000);
  }
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "Lag starting..."));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "Lag end."));
  // Without a period nothing waits.
  latency.SetPeriod(TimeSpan());
  latency.TryWait();
  EXPECT_EQ(driven.waits.size(), 3u);
}

}  // namespace
}  // namespace game
