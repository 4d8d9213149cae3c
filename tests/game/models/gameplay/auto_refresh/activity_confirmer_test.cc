/*
 * Drives the activity confirmer with a fake clock. Each tick moves the time, takes the gameplay
 * guard and calls TryConfirm, and a recording factory shows whether a command went out. A
 * confirmation needs an expired timeout, a normalization time close enough to the bound, no user
 * command in the queue and no confirmation in flight. The first fixture supplies the two times
 * through a lambda that tests can steer, while the second reads them from a signed-in player's
 * model.
 */
#include "game/models/gameplay/auto_refresh/activity_confirmer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "base/exceptions.h"
#include "core/models/events/event_queue_interfaces.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_composite_model.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/recording_poller_commands.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using base::DateTime;
using base::TimeSpan;
using std::chrono::milliseconds;

// A queue item that never ends on its own.
struct QueuedItem final : IUserLogicCmdQueueable {
  void ExecuteImpl(GameplayGuard /*guard*/) override {}
  void UndoImpl(GameplayGuard /*guard*/) override {}
  // Agreeing to the cancellation lets CancelCommands empty the queue, which the test of held-back
  // confirmations depends on.
  bool CancelImpl() override { return true; }
};

class ActivityConfirmerTest : public ::testing::Test {
 protected:
  // Swapped in before the first tick, so the confirmations are recorded and end only when a test
  // calls Succeed or Fail.
  ActivityConfirmerTest() { confirmer->createCommand = cmds.Factory(); }

  // A user-thread turn `ms` after the previous one.
  void TickAfter(int64_t ms) {
    clock.Advance(milliseconds(ms));
    // The guard is held for the whole call and released when the turn ends.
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
  // Exactly 15 seconds still counts as within reach, so by default only the timeout decides.
  DateTime normalizedTo = bound - TimeSpan::FromSeconds(15);  // within reach of the bound
  // The lambda reads the fixture's fields on every call, so a test that changes normalizedTo
  // affects the next tick.
  std::shared_ptr<ActivityConfirmer> confirmer =
      std::make_shared<ActivityConfirmer>(queue, [this](IGameplayModel&) {
        return ActivityConfirmer::NormalizationTimes{normalizedTo, bound};
      });
  test::RecordingPollerCommands cmds;
  // These references bind into the recorder above. Members are initialized in the order of
  // declaration, so the recorder has to stay in front of them.
  std::vector<CommandCallbacks>& runs = cmds.runs;
  std::vector<std::shared_ptr<core::test::RecordingLogicCmd>>& commands = cmds.commands;
};

TEST_F(ActivityConfirmerTest, AConfirmationGoesOutWithin15SecondsOfTheBound) {
  // Twenty seconds before the bound is too far: the timeout expires at 2000 ms but nothing goes
  // out.
  normalizedTo = bound - TimeSpan::FromSeconds(20);
  TickAfter(2'000);
  EXPECT_TRUE(runs.empty());
  normalizedTo = bound - TimeSpan::FromSeconds(15);
  TickAfter(1'000);  // the timeout restarted at the last expiry
  EXPECT_TRUE(runs.empty());
  // The clock reads 4000, two seconds after the restart at 2000, and the time is now within reach.
  TickAfter(1'000);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(commands[0]->executed, 1);
  // The timeout has run out again, but the first command has had no outcome yet, so no second one
  // is made.
  TickAfter(2'000);  // one in flight
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(ActivityConfirmerTest, AUserCommandHoldsItBackWhileTheTimeoutKeepsRestarting) {
  {
    auto guard = models->Gameplay().Edit();
    queue->ExecuteCommand(guard, std::make_shared<QueuedItem>());
    queue->ExecuteCommand(guard, std::make_shared<QueuedItem>());  // one pending too
  }
  TickAfter(2'000);  // expired and restarted
  EXPECT_TRUE(runs.empty());
  {
    auto guard = models->Gameplay().Edit();
    // Clears the running item and the pending one, so the queue no longer holds the confirmation
    // back.
    queue->CancelCommands(guard);
  }
  // At 3000 the queue is free, but the timeout restarted at 2000, so the confirmation has to wait
  // until 4000.
  TickAfter(1'000);
  EXPECT_TRUE(runs.empty());
  TickAfter(1'000);
  EXPECT_EQ(runs.size(), 1u);
}

// Three failures in a row wait 4, 8 and 16 s; a success brings the wait back to 2 s.
TEST_F(ActivityConfirmerTest, FailuresDoubleTheWaitAndASuccessResetsIt) {
  // Sends the first confirmation, which the loop then fails.
  TickAfter(2'000);
  for (int64_t wait : {4'000, 8'000, 16'000}) {
    ASSERT_FALSE(runs.empty());
    size_t before = runs.size();
    Fail();
    // Stops 100 ms short of the expected wait, so a retry that comes too early is caught as well
    // as a missing one.
    TickAfter(wait - 100);
    EXPECT_EQ(runs.size(), before) << wait;
    TickAfter(100);
    EXPECT_EQ(runs.size(), before + 1) << wait;
  }
  Succeed();
  TickAfter(1'900);
  // The first confirmation and three retries make four; the fifth follows 2000 ms after the
  // success.
  EXPECT_EQ(runs.size(), 4u);
  TickAfter(100);
  EXPECT_EQ(runs.size(), 5u);
}

TEST_F(ActivityConfirmerTest, TheWaitStopsGrowingAt64Seconds) {
  // The rule doubles and caps: 32000 becomes 64000, which is not above the limit, and the next
  // doubling to 128000 is cut back to 64000.
  DynamicTimeout timeout(2000, [](int32_t ms) { return ms * 2 > 64000 ? 64000 : ms * 2; });
  std::vector<int32_t> waits;
  for (int i = 0; i < 7; ++i) {
    timeout.Increase();
    waits.push_back(timeout.Ms());
  }
  EXPECT_EQ(waits, (std::vector<int32_t>{4000, 8000, 16000, 32000, 64000, 64000, 64000}));
}

// The confirmer as the app registers it: it reads the signed-in player's model, whose bound is
// the common part's last activity time plus the server's delta minutes filed at sign-in.
class PlayerTimesTest : public ::testing::Test {
 protected:
  PlayerTimesTest() {
    confirmer->createCommand = cmds.Factory();
    // The held data is shared with the signed-in player, so a test can move this time later and
    // the confirmer sees it.
    held->NormalizationTime = kLastActivity;
    held->CommonData = std::make_shared<UserCommonData>();
    held->CommonData->LastActivityTime = kLastActivity;
    auto section = std::make_shared<NormalizationSettings>();
    // One minute after the last activity puts the bound at 12:01:00.
    section->StatsNormalizationDeltaMinutes = 1;
    settings->Put(section);
    SignInResult result;
    result.User.UserId = 42;
    result.User.GameData = held;
    models->Model()->player = SpUserWrapper::Create(*models->Model(), result);
  }
  // The body of a destructor runs before the members are destroyed, so the player is disposed
  // while the services in the slots are still registered.
  ~PlayerTimesTest() override {
    models->Model()->player->Dispose();
    models->Model()->player = nullptr;
    settings->Uninitialize().Wait();
  }

  void TickAfter(int64_t ms) {
    clock.Advance(milliseconds(ms));
    auto guard = models->Gameplay().Edit();
    confirmer->TryConfirm(guard);
  }

  const DateTime kLastActivity = DateTime(2026, 12, 28, 12, 0, 0);
  base::ScopedClockOverride clock{milliseconds(0)};
  test::CallLog log;
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> eventsSlot{events};
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot{autoRefresh};
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<ICorrectableTimeService> timeSlot{
      std::make_shared<test::FakeTimeService>()};
  core::test::ScopedService<INormalizer> normalizerSlot{
      std::make_shared<test::RecordingNormalizer>(log)};
  test::PlayerModuleServices moduleServices;
  std::shared_ptr<test::FakeCompositeModelService> models =
      std::make_shared<test::FakeCompositeModelService>(log);
  std::shared_ptr<UserGameData> held = std::make_shared<UserGameData>();
  std::shared_ptr<UserLogicCmdQueue> queue = std::make_shared<UserLogicCmdQueue>(autoRefresh);
  // No function for the times is passed here, unlike in the other fixture, so they come from the
  // player's model.
  std::shared_ptr<ActivityConfirmer> confirmer = std::make_shared<ActivityConfirmer>(queue);
  test::RecordingPollerCommands cmds;
};

TEST_F(PlayerTimesTest, ThePlayersModelGivesTheTimeAndTheBound) {
  ActivityConfirmer::NormalizationTimes times =
      ActivityConfirmer::ReadPlayerTimes(*models->Model());
  EXPECT_EQ(times.Time, kLastActivity);
  EXPECT_EQ(times.StatsNormalizationBoundTime, kLastActivity + TimeSpan::FromMinutes(1));

  // 12:00:40 is too early for a bound of 12:01:00. Five seconds later the distance is exactly 15
  // seconds and the confirmation goes out.
  held->NormalizationTime = kLastActivity + TimeSpan::FromSeconds(40);  // 20 s before the bound
  TickAfter(2'000);
  EXPECT_TRUE(cmds.runs.empty());
  held->NormalizationTime = kLastActivity + TimeSpan::FromSeconds(45);
  TickAfter(2'000);
  EXPECT_EQ(cmds.runs.size(), 1u);
}

TEST_F(PlayerTimesTest, AModelWithoutThePlayersPartsIsRefused) {
  test::FakeGameplayModel standIn;  // the player's model without its modules
  // A model that lacks the player's parts raises an error instead of yielding default times.
  EXPECT_THROW(ActivityConfirmer::ReadPlayerTimes(standIn), base::InvalidOperationException);
}

}  // namespace
}  // namespace game
