/*
 * Drives DailyUpdates through single ticks and checks when it creates a run. Two clocks are set by
 * hand: the corrected date decides whether a new day has begun, and the tick counter times the
 * wait after a failure. The command factory is replaced by a recording one, so a run stays in
 * flight until the test answers it with Succeed or Fail. Ticks count only once the time service
 * reports itself corrected, so the tests set that flag before the ticks that should act.
 */
#include "game/models/gameplay/auto_refresh/daily_updates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "logging/log_manager.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/recording_poller_commands.h"

namespace game {
namespace {

using base::DateTime;
using std::chrono::milliseconds;

class DailyUpdatesTest : public ::testing::Test {
 protected:
  DailyUpdatesTest() {
    logging::LogManager::TryInitializeDefault();
    daily->createCommand = cmds.Factory();
  }

  // A tick at the given time of the corrected clock, the counter `ms` later.
  void TickAt(DateTime now, int64_t ms = 100) {
    // Both clocks move before TryProcess, so the tick sees the new counter and the new date
    // together.
    clock.Advance(milliseconds(ms));
    time->SetUtcNow(now);
    daily->TryProcess();
  }
  void Succeed() { cmds.Succeed(); }
  void Fail() { cmds.Fail(); }

  // Declared first, so the counter is overridden before DailyUpdates is built and stays so until
  // it is destroyed.
  base::ScopedClockOverride clock{milliseconds(0)};
  test_support::LogCapture logs;
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<DailyUpdates> daily = std::make_shared<DailyUpdates>(time);
  test::RecordingPollerCommands cmds;
  // Refers into cmds, so it must stay declared after it.
  std::vector<CommandCallbacks>& runs = cmds.runs;
  std::vector<std::shared_ptr<core::test::RecordingLogicCmd>>& commands = cmds.commands;
};

TEST_F(DailyUpdatesTest, NothingHappensUntilTheClockIsCorrected) {
  time->Set(DateTime(2026, 12, 28, 23, 59, 50));
  daily->TryProcess();
  time->Set(DateTime(2026, 12, 30));  // whatever the clock says
  daily->TryProcess();
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(logs.Logs().empty());
}

TEST_F(DailyUpdatesTest, TheFirstTickRecordsTheDateAndTheFirstTickOfTheNextDayRuns) {
  time->corrected = true;
  TickAt(DateTime(2026, 12, 28, 23, 59, 50));
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "Initialized DailyUpdates service with date [ 12/28/2026 23:59:50 ]."));
  TickAt(DateTime(2026, 12, 28, 23, 59, 59, 900));
  EXPECT_TRUE(runs.empty());

  // Only about ten seconds after the recorded time: the change of date makes the run due, not 24
  // hours passing.
  TickAt(DateTime(2026, 12, 29, 0, 0, 0));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(commands[0]->executed, 1);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "Processing daily updates. Last process time: 12/28/2026 23:59:50. "
                            "Now: 12/29/2026 00:00:00."));
  TickAt(DateTime(2026, 12, 29, 0, 0, 10), 10'000);  // in flight: no second run
  EXPECT_EQ(runs.size(), 1u);

  // Twelve seconds after the run started, so the last log line below can tell the reply's time
  // from the start's.
  time->SetUtcNow(DateTime(2026, 12, 29, 0, 0, 12));
  Succeed();  // the run's time is the clock's at the reply
  TickAt(DateTime(2026, 12, 29, 23, 59, 59), 10'000);
  EXPECT_EQ(runs.size(), 1u);
  TickAt(DateTime(2026, 12, 30, 0, 0, 0, 100));
  EXPECT_EQ(runs.size(), 2u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "Last process time: 12/29/2026 00:00:12. Now: 12/30/2026 00:00:00."));
}

// Failed at counter 1000: the retry waits for the first tick at or after counter 6000.
TEST_F(DailyUpdatesTest, AFailedRunIsRetriedFiveSecondsAfterTheFailure) {
  time->corrected = true;
  TickAt(DateTime(2026, 12, 28, 12, 0, 0), 0);
  // The run starts at counter 500 and fails at 1000. A wait counted from the start would end at
  // 5500 and let the tick at 5900 run.
  TickAt(DateTime(2026, 12, 29, 12, 0, 0), 500);
  ASSERT_EQ(runs.size(), 1u);
  clock.Advance(milliseconds(500));
  ASSERT_EQ(base::TickCount(), 1'000);
  Fail();
  TickAt(DateTime(2026, 12, 29, 12, 0, 1), 4'900);  // counter 5900
  EXPECT_EQ(runs.size(), 1u);
  // The date is the same as on the tick before; only the counter has moved, so the wait doesn't
  // depend on the corrected clock.
  TickAt(DateTime(2026, 12, 29, 12, 0, 1), 100);  // counter 6000
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(DailyUpdatesTest, ForceRefreshRunsAgainTodayButDoesNothingWhileUnset) {
  daily->ForceRefresh();  // unset: nothing moves
  time->corrected = true;
  // Had the earlier call left a mark, this tick would run; it only records the date.
  TickAt(DateTime(2026, 12, 28, 12, 0, 0));
  EXPECT_TRUE(runs.empty());

  daily->ForceRefresh();
  TickAt(DateTime(2026, 12, 28, 12, 0, 1));
  ASSERT_EQ(runs.size(), 1u);
  Succeed();
  // The success used up the forced refresh, so another run on the same day needs another call.
  TickAt(DateTime(2026, 12, 28, 12, 0, 2));
  EXPECT_EQ(runs.size(), 1u);
  daily->ForceRefresh();
  TickAt(DateTime(2026, 12, 28, 12, 0, 3));
  EXPECT_EQ(runs.size(), 2u);
}

}  // namespace
}  // namespace game
