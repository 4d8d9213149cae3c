/*
 * Runs the auto refresh service against a fake clock, with the test in the role of the server. The
 * service asks a factory for each poll; the factory stores the command and its callbacks, and the
 * test later reports success, failure or finish through them. Every tick calls TryStart under the
 * model's guard, and there the service starts, keeps, aborts or holds back the poll of each
 * enabled segment. Counts of polls and aborts, event subscribers and a recording Firebase service
 * show what it decided.
 */
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/clock.h"
#include "game/models/gameplay/auto_refresh_settings.h"
#include "logging/log_manager.h"
#include "support/fake_composite_model.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"
#include "support/recording_firebase_service.h"
#include "support/recording_logic_cmd.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

// One poll the service made: its segment, its flag, its callbacks and the command.
struct Poll {
  int32_t segmentId;
  bool forceRefreshRequired;
  AutoRefreshCallbacks callbacks;
  std::shared_ptr<core::test::RecordingLogicCmd> cmd;

  void Start(AutoRefreshInput& input) const { callbacks.starting(input); }
  // Reports the outcome first and then the finish, both with the poll's own command.
  void Succeed() const {
    AutoRefreshInput input;
    AutoRefreshOutput output;
    callbacks.succeeded(*cmd, input, output);
    callbacks.finished(*cmd);
  }
  void Fail() const {
    AutoRefreshInput input;
    // The exception is wrapped without being thrown, since the callback takes a pointer to it.
    callbacks.failed(*cmd, input, std::make_exception_ptr(std::runtime_error("poll failed")));
    callbacks.finished(*cmd);
  }
};

class AutoRefreshTest : public ::testing::Test {
 protected:
  AutoRefreshTest() {
    logging::LogManager::TryInitializeDefault();
    // Set in the constructor, so it is in place before SetUp initializes the service.
    service->createCommand = [this](int32_t segmentId, bool force, AutoRefreshCallbacks callbacks) {
      polls.push_back({segmentId, force, std::move(callbacks),
                       std::make_shared<core::test::RecordingLogicCmd>()});
      // The service gets the very command that is stored, so its executed and aborted counts can
      // be read from the list.
      return polls.back().cmd;
    };
  }
  void SetUp() override { service->Initialize(); }
  void TearDown() override {
    service->Uninitialize();
    settings->Clear();
  }

  // A user-thread tick `ms` after the previous one, under the tick's guard as the thread does.
  void TickAfter(int64_t ms) {
    // The time moves before the guard is taken, so TryStart already sees the new counter.
    clock.Advance(milliseconds(ms));
    auto guard = models->Gameplay().Edit();
    service->TryStart();
  }
  // The counter now.
  static int32_t Counter() { return base::TickCount(); }

  base::ScopedClockOverride clock{milliseconds(0)};
  test_support::LogCapture logs;
  test::CallLog log;
  std::shared_ptr<test::FakeCompositeModelService> models =
      std::make_shared<test::FakeCompositeModelService>(log);
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();
  // Tests reach the polls by index, because a new entry may reallocate the vector and invalidate
  // references into it.
  std::vector<Poll> polls;

 private:
  // An aliasing pointer: it points at the guard service inside the fake model but shares ownership
  // of the whole fake.
  core::test::ScopedService<core::IGuardService<IGameplayModel>> _modelsSlot{
      std::shared_ptr<core::IGuardService<IGameplayModel>>(models, &models->Gameplay())};
  core::test::ScopedService<ServerSettingsService> _settingsSlot{settings};
  core::test::ScopedService<core::IFirebaseService> _firebaseSlot{firebase};

 protected:
  // Declared last, so the slots above are filled before the service is constructed and are emptied
  // only after it is destroyed.
  std::shared_ptr<AutoRefresh> service = std::make_shared<AutoRefresh>();
};

TEST_F(AutoRefreshTest, WithNoSegmentOrNotAllowedNothingStarts) {
  TickAfter(100);
  EXPECT_TRUE(polls.empty());
  service->Enable(3);
  // The segment stays enabled; only the permission is missing, and granting it lets the next tick
  // start the poll.
  service->SetAllowed(false);
  TickAfter(100);
  EXPECT_TRUE(polls.empty());
  service->SetAllowed(true);
  TickAfter(100);
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_EQ(polls[0].segmentId, 3);
  EXPECT_EQ(polls[0].cmd->executed, 1);
}

TEST_F(AutoRefreshTest, EnablingIsCountedAndPollsFollowEachOtherOneTickApart) {
  // Segment 0 now has two holders and segment 5 has one, but each gets a single poll per round.
  service->Enable(0);
  service->Enable(0);
  service->Enable(5);
  EXPECT_THAT(*service->SegmentIds(), ElementsAre(0, 5));
  TickAfter(100);
  ASSERT_EQ(polls.size(), 2u);
  TickAfter(100);  // both open
  EXPECT_EQ(polls.size(), 2u);

  // Segment 0 is free again, so the next tick polls it, while segment 5 still has its first poll
  // open.
  polls[0].Succeed();
  TickAfter(100);
  ASSERT_EQ(polls.size(), 3u);
  EXPECT_EQ(polls[2].segmentId, 0);

  service->Disable(0);  // one holder left: it keeps polling
  polls[2].Succeed();
  TickAfter(100);
  EXPECT_EQ(polls.size(), 4u);
  service->Disable(0);
  EXPECT_THAT(*service->SegmentIds(), ElementsAre(5));
  // Segment 0 has no holder left and the poll of segment 5 is still open, so the count stays at
  // four.
  polls[3].Succeed();
  TickAfter(100);
  EXPECT_EQ(polls.size(), 4u);
  EXPECT_EQ(polls[3].cmd->aborted, 0);  // forgotten, not aborted
}

// A failed poll at counter 10000: the next one starts at the first tick at or after 55000.
TEST_F(AutoRefreshTest, AFailurePausesTheSegmentFor45Seconds) {
  service->Enable(0);
  TickAfter(9'000);
  ASSERT_EQ(polls.size(), 1u);
  // Moves the clock without a tick, so the failure falls at exactly 10000 and the pause ends at
  // 10000 + 45000 = 55000.
  clock.Advance(milliseconds(1'000));
  ASSERT_EQ(Counter(), 10'000);
  polls[0].Fail();
  TickAfter(44'900);  // 54900
  EXPECT_EQ(polls.size(), 1u);
  TickAfter(100);  // 55000
  EXPECT_EQ(polls.size(), 2u);
}

// Started at counter 10000 and still open at 60000: aborted at that tick, replaced at the next.
TEST_F(AutoRefreshTest, APollOpenFor50SecondsIsAbortedReportedAndReplaced) {
  auto reported = std::make_shared<AutoRefreshSettings>();
  reported->FirebaseLogsEnabled = true;
  // Filed before the abort happens; with the flag set, the abort is reported to Firebase.
  settings->Put(reported);
  service->Enable(0);
  TickAfter(10'000);
  ASSERT_EQ(polls.size(), 1u);
  // The counter reads 59900 and the poll has been open for 49900 ms, just under the limit.
  TickAfter(49'900);
  EXPECT_EQ(polls[0].cmd->aborted, 0);
  TickAfter(100);
  EXPECT_EQ(polls[0].cmd->aborted, 1);
  // The tick that aborts does not also start the replacement; that takes one more tick.
  EXPECT_EQ(polls.size(), 1u);
  ASSERT_EQ(firebase->Events().size(), 1u);
  EXPECT_EQ(firebase->Events()[0].name, "AutoRefresh");
  EXPECT_EQ(firebase->Events()[0].parameters,
            (core::IFirebaseService::Parameters{{"State", "AutoRefreshManualAbort"}}));
  TickAfter(100);
  EXPECT_EQ(polls.size(), 2u);
}

TEST_F(AutoRefreshTest, AnAbortIsNotReportedWithoutTheSettingsAskingForIt) {
  service->Enable(0);
  TickAfter(100);
  // The poll is exactly 50000 ms old here, which is already enough for the abort.
  TickAfter(50'000);
  EXPECT_EQ(polls[0].cmd->aborted, 1);
  EXPECT_TRUE(firebase->Events().empty());
}

// The aborted poll's late failure must neither pause the segment nor clear the poll that
// replaced it; its event is raised all the same.
TEST_F(AutoRefreshTest, AStalePollsCallbacksLeaveItsSuccessorAlone) {
  int32_t errors = 0;
  // The subscription lasts as long as this variable, so it has to be kept until the end of the
  // test.
  auto subscription = service->OnError.SubscribeScoped(
      [&](IGameplayModel&, AutoRefreshInput&, const std::exception_ptr&) { ++errors; });
  service->Enable(0);
  TickAfter(100);
  TickAfter(50'000);  // aborted
  TickAfter(100);     // replaced
  ASSERT_EQ(polls.size(), 2u);

  // Comes from the poll that was already replaced. If it counted for the segment, the tick 100 ms
  // after the next success would fall into a 45 second pause.
  polls[0].Fail();
  EXPECT_EQ(errors, 1);
  polls[1].Succeed();
  TickAfter(100);  // not paused by the stale failure
  ASSERT_EQ(polls.size(), 3u);

  // The third poll is open at this point. If this finish cleared it, the next tick would start a
  // fourth.
  polls[0].callbacks.finished(*polls[0].cmd);  // a repeated stale finish
  TickAfter(100);
  EXPECT_EQ(polls.size(), 3u);  // the running poll is still the current one
}

TEST_F(AutoRefreshTest, ThePollTakesTheForceRefreshFlagOfWhenItWasBuilt) {
  service->Enable(0);
  service->SetForceRefreshRequired(true);
  TickAfter(100);
  // Changed while the first poll is open: that poll keeps true, and the next one is built with
  // false.
  service->SetForceRefreshRequired(false);
  polls[0].Succeed();
  TickAfter(100);
  ASSERT_EQ(polls.size(), 2u);
  EXPECT_TRUE(polls[0].forceRefreshRequired);
  EXPECT_FALSE(polls[1].forceRefreshRequired);
}

TEST_F(AutoRefreshTest, EventsCarryTheSegmentAndRunUnderTheModelsGuard) {
  std::vector<int32_t> started;
  int32_t succeeded = 0;
  auto onStarting = service->OnStarting.SubscribeScoped(
      [&](IGameplayModel&, AutoRefreshInput& input, int32_t segmentId) {
        started.push_back(segmentId);
        // The input is passed by reference, so what a subscriber writes ends up in the input given
        // to the starting callback.
        input.KnownUserRevision = 7;
      });
  auto onSucceed = service->OnSucceed.SubscribeScoped(
      [&](IGameplayModel&, AutoRefreshInput&, AutoRefreshOutput&) { ++succeeded; });
  service->Enable(4);
  TickAfter(100);
  AutoRefreshInput input;
  {
    // The callback has to work both when the caller already holds the guard, as here, and when it
    // does not.
    auto guard = models->Gameplay().Edit();  // within the tick
    polls[0].Start(input);
  }
  polls[0].Start(input);  // on a thread without a guard: it takes one
  EXPECT_THAT(started, ElementsAre(4, 4));
  EXPECT_EQ(input.KnownUserRevision, 7);
  polls[0].Succeed();
  EXPECT_EQ(succeeded, 1);
}

// A throwing subscriber is logged; the poll's other steps still run.
TEST_F(AutoRefreshTest, AThrowingSubscriberDoesNotStopTheScheduling) {
  auto onSucceed = service->OnSucceed.SubscribeScoped(
      [](IGameplayModel&, AutoRefreshInput&, AutoRefreshOutput&) {
        throw std::runtime_error("subscriber failed");
      });
  service->Enable(0);
  TickAfter(100);
  polls[0].Succeed();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "AutoRefresh: OnSucceed handler error"));
  // A second poll proves that the first was still marked as finished after its success handler
  // threw.
  TickAfter(100);
  EXPECT_EQ(polls.size(), 2u);
}

TEST_F(AutoRefreshTest, UninitializeForgetsEverySegmentWithoutAborting) {
  service->Enable(0);
  service->Enable(1);
  TickAfter(100);
  // Called with both polls still open, so the check on the aborted counts means something.
  service->Uninitialize();
  EXPECT_TRUE(service->SegmentIds()->empty());
  EXPECT_EQ(polls[0].cmd->aborted + polls[1].cmd->aborted, 0);
  service->Initialize();  // for TearDown
}

}  // namespace
}  // namespace game
