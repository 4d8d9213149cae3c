// The long poll and the daily updates end to end: their real commands through the network command
// factory, the fallback strategy factory over the system HTTP client and the loopback game
// server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/network_cmd_coordinator.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"
#include "game/models/gameplay/auto_refresh/confirm_activity_cmd.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/strategy_factories.h"
#include "support/fake_time_service.h"
#include "support/game_cmd_fixture.h"
#include "support/game_server_services.h"
#include "support/loopback_server.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

// Joins the transport fixture to the game services and counts each wrapped command as it starts
// and finishes. The counts let the destructor wait for work that a test left behind, such as a
// poll begun in its last turn.
class PollersExchangeTest : public core::test::TransportFixture, protected test::GameCmdServices {
 protected:
  // The address of the loopback server goes into the model before anything is sent, so requests
  // for that cluster end up there. The strategies are initialized before the polls that send
  // through them.
  PollersExchangeTest() {
    model->login.auth.clusters[1].SegmentAddresses = {server.SegmentAddress()};
    _services.Authenticate(
        {.UseSecureConnection = false, .UserSocialId = "u-9", .AuthKey = "k-3", .AuthSeed = "a-5"});
    _strategies->Initialize();
    polls->Initialize();
    // The real polls, counted as they start and finish.
    polls->createCommand = [this, real = polls->createCommand](int32_t segmentId, bool force,
                                                               AutoRefreshCallbacks callbacks) {
      ++started;
      callbacks.finished = [this, finished =
                                      std::move(callbacks.finished)](const core::ILogicCmd<>& cmd) {
        // The poll's own handler runs before the count goes up, so equal counts mean that its
        // handling of the finish is complete as well.
        finished(cmd);
        ++ended;
      };
      return real(segmentId, force, std::move(callbacks));
    };
  }
  ~PollersExchangeTest() override {
    // No command may be left in flight: it would outlive the services it runs on.
    EXPECT_TRUE(RunUntil([&] {
      // Finish callbacks wait in the event queue, so the counts could not become equal without
      // draining it here.
      events->Drain();
      return ended.load() == started.load();
    }));
    polls->Uninitialize();
    _strategies->Uninitialize();
  }

  // One user-thread turn of the long poll, under the tick's guard.
  void Turn() {
    // Held to the end of the scope, so it covers the whole of TryStart.
    auto guard = models->Gameplay().Edit();
    polls->TryStart();
  }

  // The daily test adds its commands to the same two counters, so the destructor waits for those
  // too.
  std::atomic<int32_t> started{0};
  std::atomic<int32_t> ended{0};
  test::GameServerServices _services;
  LoopbackServer server{{.requestPreSeed = test::GameServerServices::kRequestPreSeed,
                         .responsePreSeed = test::GameServerServices::kResponsePreSeed}};

 private:
  std::shared_ptr<HttpCmdWebRequestStrategyFactoryWithEngineFallback> _strategies =
      std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(client);
  Slot<core::IHttpCmdStrategyFactory> _strategySlot{_strategies};
  Slot<core::NetworkCmdCoordinator> _coordinatorSlot{
      std::make_shared<core::NetworkCmdCoordinator>()};
  Slot<IAutoRefresh> _autoRefreshSlot{autoRefresh};

 protected:
  // Declared after the slots, so it is built once they are filled and destroyed before they are
  // emptied.
  std::shared_ptr<AutoRefresh> polls = std::make_shared<AutoRefresh>();
};

TEST_F(PollersExchangeTest, ALongPollCarriesWhatTheModulesPutAndHandsBackTheReply) {
  server.On("AutoRefresh",
            [](const ReceivedRequest&) { return Reply::Json(R"({"v":6,"t":1700000000000})"); });
  std::atomic<int64_t> revision{0};
  auto starting = polls->OnStarting.SubscribeScoped(
      [](IGameplayModel& model, AutoRefreshInput& input, int32_t segmentId) {
        model.User().SetRequest(input, UserChanges());
        // Segment 0 gives 100 + 0 = 100, which the test looks for as "r":100 in the request body.
        input.KnownUserRevision = 100 + segmentId;
      });
  auto succeed = polls->OnSucceed.SubscribeScoped(
      [&](IGameplayModel&, AutoRefreshInput&, AutoRefreshOutput& output) {
        // Takes the 6 sent as "v" in the reply; the wait below ends on it, so it also proves that
        // the reply was parsed and handed on.
        revision.store(output.UserRevision);
      });
  polls->Enable(0);
  polls->SetForceRefreshRequired(true);
  Turn();
  ASSERT_TRUE(RunUntil([&] {
    events->Drain();  // the command's callbacks come on the main thread
    return revision.load() == 6;
  }));
  auto requests = server.Requests();
  // One turn must give one request; the count is checked before the loop below starts more.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].serverMethod, "AutoRefresh");
  EXPECT_EQ(requests[0].body, R"({"r":100,"t":-62135596800000,"j":1})");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "AutoRefresh: Started"));

  // Back to back: the next turn polls again.
  ASSERT_TRUE(RunUntil([&] {
    // Draining first delivers the finish of the previous poll, without which the turn would find
    // it still running. The last turn may leave a poll in flight, which the destructor waits for.
    events->Drain();
    Turn();
    return server.Requests().size() >= 2;
  }));
}

TEST_F(PollersExchangeTest, AFailedLongPollReachesTheSubscribersAndPausesTheSegment) {
  server.On("AutoRefresh", [](const ReceivedRequest&) { return Reply::Fault(40, "Poll refused"); });
  std::atomic<int32_t> errors{0};
  auto error = polls->OnError.SubscribeScoped(
      [&](IGameplayModel&, AutoRefreshInput&, const std::exception_ptr&) { ++errors; });
  polls->Enable(0);
  Turn();
  ASSERT_TRUE(RunUntil([&] {
    events->Drain();
    return errors.load() == 1;
  }));
  // Lets the failed poll finish completely, so that the pause, and not a command still in flight,
  // is what holds back the next turn.
  RunUntilIdle();
  events->Drain();
  Turn();  // within the 45 s pause
  RunUntilIdle();
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(PollersExchangeTest, TheDailyRunGoesThroughTheUserCommandQueueAndCountsOnSuccess) {
  // Counted in the server's handler, so it shows requests that arrived and not commands that were
  // merely created.
  std::atomic<int32_t> runs{0};
  server.On("DailyUpdates.Process", [&](const ReceivedRequest&) {
    ++runs;
    return Reply::Json(R"({"v":8,"t":1700000000000})");
  });
  auto time = std::make_shared<test::FakeTimeService>();
  time->corrected = true;
  auto daily = std::make_shared<DailyUpdates>(time);
  // Wrapped like the long poll, with the original handler run before the count, so the destructor
  // also waits for daily runs.
  daily->createCommand = [this, real = daily->createCommand](CommandCallbacks callbacks) {
    ++started;
    callbacks.onFinished = [this, finished = std::move(callbacks.onFinished)] {
      finished();
      ++ended;
    };
    return real(std::move(callbacks));
  };
  auto tick = [&](base::DateTime now) {
    time->SetUtcNow(now);
    // TryProcess runs under the edit guard, as the long poll's turn does; it is released when the
    // lambda returns.
    auto guard = models->Gameplay().Edit();
    daily->TryProcess();
  };
  tick(base::DateTime(2026, 12, 28, 23, 0, 0));  // records the day
  // An hour and a second later, but on a new date, so this tick starts the run.
  tick(base::DateTime(2026, 12, 29, 0, 0, 1));
  // The command's callbacks come on the main thread.
  ASSERT_TRUE(RunUntil([&] {
    events->Drain();
    // Taken anew on each attempt and released between them, so the command can get at the model
    // while the test waits. It covers the revision read and is what the queue asks for.
    auto guard = models->Gameplay().Edit();
    return model->user.revision == 8 && !queue->IsCommandRunning(guard);
  }));
  // The revision can be merged and the queue idle while callbacks are still waiting; this delivers
  // them before the next tick.
  RunUntilIdle();
  events->Drain();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(server.Requests()[0].serverMethod, "DailyUpdates.Process");
  tick(base::DateTime(2026, 12, 29, 12, 0, 0));  // done for today
  RunUntilIdle();
  EXPECT_EQ(server.Requests().size(), 1u);

  // A run that had not been seen to finish would still count as in flight and block this one, so
  // the second request also proves that the end of the first was delivered.
  tick(base::DateTime(2026, 12, 30, 0, 0, 0));  // the run has ended: the next day runs again
  ASSERT_TRUE(RunUntil([&] {
    events->Drain();
    auto guard = models->Gameplay().Edit();
    return runs.load() == 2 && !queue->IsCommandRunning(guard);
  }));
  RunUntilIdle();
  events->Drain();
  EXPECT_TRUE(errorService->Reports().empty());
}

// A reply while a user command runs is not merged, but the changes it carried are confirmed; once
// the queue is idle the reply is merged and the last activity recorded.
TEST_F(PollersExchangeTest, AConfirmationMergesItsReplyOnlyWhileNoUserCommandRuns) {
  server.On("ConfirmActivity", [](const ReceivedRequest&) {
    return Reply::Json(R"({"v":9,"t":1700000000000,"u":{}})");
  });
  // Set once for both cases; each request must carry it, as "l":{"n":[3]} in the body.
  model->user.pendingChanges.emplace().ReadNewsIds = std::vector<int32_t>{3};
  struct Case {
    bool allowed;
    std::vector<std::string> expected;
  };
  // ChangesSent is expected in both cases, since the server has taken the changes either way. Only
  // the merge and the activity time depend on the flag: {false} gives four steps, {true} gives
  // six.
  const Case cases[] = {
      {false, {"Normalize", "SetRequest", "ChangesSent", "Normalize"}},
      {true,
       {"Normalize", "SetRequest", "ChangesSent", "ProcessResponse", "UpdateLastActivityTime",
        "Normalize"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    // Both logs are emptied for each case, or the steps and the warning of the first would be
    // found again in the second.
    log.clear();
    logs.Clear();
    autoRefresh->SetAllowed(c.allowed);
    // A new log for each case, so the "finished" of the first cannot end the wait of the second.
    core::test::StepLog steps;
    auto cmd = std::make_shared<ConfirmActivityCmd>();
    // The handler is attached before Execute, so the finish cannot come before there is anything
    // to record it.
    cmd->SwitchNotifierToSyncMode().IfFinished([&steps] { steps.Add("finished"); });
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(steps, "finished"));
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(server.Requests().back().serverMethod, "ConfirmActivity");
    EXPECT_EQ(server.Requests().back().body, R"({"r":0,"t":-62135596800000,"l":{"n":[3]},"j":0})");
    // Compared as a value, so the warning must appear when the merge is refused and must be absent
    // when it is allowed.
    EXPECT_EQ(logs.Contains(logging::LoggingLevel::Warn,
                            "ConfirmActivity: user update rejected, other command in progress."),
              !c.allowed);
  }
  EXPECT_TRUE(errorService->Reports().empty());
}

TEST_F(PollersExchangeTest, AFailedConfirmationGivesTheChangesBackToThePlayersModel) {
  server.On("ConfirmActivity", [](const ReceivedRequest&) { return Reply::Fault(40, "No"); });
  core::test::StepLog steps;
  auto cmd = std::make_shared<ConfirmActivityCmd>();
  cmd->SwitchNotifierToSyncMode().IfFinished([&steps] { steps.Add("finished"); });
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "finished"));
  // ProcessError takes the place of ChangesSent: a fault does not confirm the changes. No second
  // Normalize follows, as nothing was merged.
  EXPECT_EQ(log, (std::vector<std::string>{"Normalize", "SetRequest", "ProcessError"}));
  // A refusal by the server is reported once, whereas the successful exchanges above leave no
  // reports.
  EXPECT_EQ(errorService->Reports().size(), 1u);
}

}  // namespace
}  // namespace game
