#include "game/models/gameplay/auto_refresh/activity_confirmer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_poller_commands.h"

namespace game {
namespace {

using base::DateTime;
using base::TimeSpan;
using std::chrono::milliseconds;

// A queue item that never ends on its own.
struct Item final : IUserLogicCmdQueueable {
  void ExecuteImpl(GameplayGuard /*guard*/) override {}
  void UndoImpl(GameplayGuard /*guard*/) override {}
  bool CancelImpl() override { return true; }
};

class ActivityConfirmerTest : public ::testing::Test {
 protected:
  ActivityConfirmerTest() { confirmer->createCommand = cmds.Factory(); }

  // A user-thread turn `ms` after the previous one.
  void TickAfter(int64_t ms) {
    clock.Advance(milliseconds(ms));
    auto guard = models->Gameplay().Edit();
    confirmer->TryConfirm(guard);
  }
  void Succeed() { cmds.Succeed(); }
  void Fail() { cmds.Fail(); }

  base::ScopedClockOverride clock{milliseconds(0)};
  test::CallLog log;
  std::shared_ptr<test::FakeCompositeModelService> models =
      std::make_shared<test::FakeCompositeModelService>(log);
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<UserLogicCmdQueue> queue = std::make_shared<UserLogicCmdQueue>(autoRefresh);
  DateTime bound = DateTime(2026, 12, 28, 12, 0, 0);
  DateTime normalizedTo = bound - TimeSpan::FromSeconds(15);  // within reach of the bound
  std::shared_ptr<ActivityConfirmer> confirmer =
      std::make_shared<ActivityConfirmer>(queue, [this](IGameplayModel&) {
        return ActivityConfirmer::NormalizationTimes{normalizedTo, bound};
      });
  test::RecordingPollerCommands cmds;
  std::vector<CommandCallbacks>& runs = cmds.runs;
  std::vector<std::shared_ptr<core::test::RecordingLogicCmd>>& commands = cmds.commands;
};

TEST_F(ActivityConfirmerTest, AConfirmationGoesOutWithin15SecondsOfTheBound) {
  normalizedTo = bound - TimeSpan::FromSeconds(20);
  TickAfter(2'000);
  EXPECT_TRUE(runs.empty());
  normalizedTo = bound - TimeSpan::FromSeconds(15);
  TickAfter(1'000);  // the timeout restarted at the last expiry
  EXPECT_TRUE(runs.empty());
  TickAfter(1'000);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(commands[0]->executed, 1);
  TickAfter(2'000);  // one in flight
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(ActivityConfirmerTest, AUserCommandHoldsItBackWhileTheTimeoutKeepsRestarting) {
  {
    auto guard = models->Gameplay().Edit();
    queue->ExecuteCommand(guard, std::make_shared<Item>());
    queue->ExecuteCommand(guard, std::make_shared<Item>());  // one pending too
  }
  TickAfter(2'000);  // expired and restarted
  EXPECT_TRUE(runs.empty());
  {
    auto guard = models->Gameplay().Edit();
    queue->CancelCommands(guard);
  }
  TickAfter(1'000);
  EXPECT_TRUE(runs.empty());
  TickAfter(1'000);
  EXPECT_EQ(runs.size(), 1u);
}

// Three failures in a row wait 4, 8 and 16 s; a success brings the wait back to 2 s.
TEST_F(ActivityConfirmerTest, FailuresDoubleTheWaitAndASuccessResetsIt) {
  TickAfter(2'000);
  for (int64_t wait : {4'000, 8'000, 16'000}) {
    ASSERT_FALSE(runs.empty());
    size_t before = runs.size();
    Fail();
    TickAfter(wait - 100);
    EXPECT_EQ(runs.size(), before) << wait;
    TickAfter(100);
    EXPECT_EQ(runs.size(), before + 1) << wait;
  }
  Succeed();
  TickAfter(1'900);
  EXPECT_EQ(runs.size(), 4u);
  TickAfter(100);
  EXPECT_EQ(runs.size(), 5u);
}

TEST_F(ActivityConfirmerTest, TheWaitStopsGrowingAt64Seconds) {
  DynamicTimeout timeout(2000, [](int32_t ms) { return ms * 2 > 64000 ? 64000 : ms * 2; });
  std::vector<int32_t> waits;
  for (int i = 0; i < 7; ++i) {
    timeout.Increase();
    waits.push_back(timeout.Ms());
  }
  EXPECT_EQ(waits, (std::vector<int32_t>{4000, 8000, 16000, 32000, 64000, 64000, 64000}));
}

}  // namespace
}  // namespace game
