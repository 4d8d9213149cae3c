// Game logic commands end to end through the game-server failover, and the network command and
// strategy each run gets.
#include "game/models/network/game_network_cmds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_network_cmds_fixture.h"
#include "json/json_main.h"
#include "support/bed_records.h"
#include "support/game_test_forms.h"
#include "support/log_capture.h"

namespace game {
namespace {

using test::GameNetworkCmdsTest;
using test::ProbeUseBedCmd;
using test::RestCmd;
using test_support::BedDto;
using test_support::RestDto;

// Counts the strategies the commands ask for.
class CountingStrategyFactory final : public core::IHttpCmdStrategyFactory {
 public:
  explicit CountingStrategyFactory(platform::http::HttpClient& client) : _inner(client) {}
  std::shared_ptr<core::HttpCmdStrategy> Create(std::string tag, core::HttpCmdCallbacks callbacks,
                                                core::HttpResponseFactory newResponse) override {
    ++created;
    return _inner.Create(std::move(tag), std::move(callbacks), std::move(newResponse));
  }
  std::atomic<int> created{0};

 private:
  core::test::WebRequestStrategyFactory _inner;
};

TEST_F(GameNetworkCmdsTest, FailoverFollowsTheServersSettingsAndCountsTheRun) {
  RegisterFailover();
  auto cmd = Make<ProbeUseBedCmd>();
  cmd->SetFailover(true);
  server.Script({.stall = true});
  cmd->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);  // the first attempt's timeout, from the settings
  ASSERT_TRUE(RunUntil([&] { return TimerArmed(); }));  // the aborted transfer came back
  AdvanceBy(2000);                                      // the pause before retry 1
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  server.Release();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
  EXPECT_EQ(handled.load(), 1);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("request-id"), "1");
  EXPECT_EQ(requests[1].Header("request-id"), "1");
  EXPECT_EQ(requests[1].Header("retry-number"), "1");
  // Counted by the time the run has ended.
  const std::string uploads = json::ToJsonStr(autoRefresh->StartLongPoll(0));
  EXPECT_NE(uploads.find(R"("d":1)"), std::string::npos) << uploads;
  // One first-attempt timeout, one retry sent, one result restored.
  EXPECT_NE(uploads.find(R"({"failstats":{"n":1,"t":1)"), std::string::npos) << uploads;
}

TEST_F(GameNetworkCmdsTest, FailoverOffOrUnregisteredMeansOneAttempt) {
  test_support::LogCapture logs;
  for (bool enabled : {false, true}) {
    core::test::StepLog runSteps;
    auto cmd = std::make_shared<RestCmd>(server.GameUrl(), runSteps);
    cmd->SetFailover(enabled);
    server.Script({.drop = test_support::Drop::Close});
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "Finished"));
    EXPECT_FALSE(server.Requests().back().Header("request-id"));
    EXPECT_EQ(cmd->hours, std::nullopt);
  }
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Scene.UseBed: no game-server failover registered"));
}

TEST_F(GameNetworkCmdsTest, EveryRunGetsItsOwnNetworkCommandAndStrategy) {
  auto strategies = std::make_shared<CountingStrategyFactory>(client);
  core::test::ScopedService<core::IHttpCmdStrategyFactory> strategyService(strategies);
  auto cmd = Make<RestCmd>();
  NetworkCmdFactory factory;
  auto first = factory.CreateForGameOutputCmd<std::optional<RestDto>>(cmd);
  auto second = factory.CreateForGameOutputCmd<std::optional<RestDto>>(cmd);
  EXPECT_NE(first, second);
  EXPECT_EQ(strategies->created.load(), 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<GameOutputCmd<std::optional<RestDto>>>(first));
  EXPECT_TRUE((std::dynamic_pointer_cast<core::VelmoraCmd<BedDto, std::optional<RestDto>>>(
      factory.CreateForBundleCmd<BedDto, std::optional<RestDto>>(Make<ProbeUseBedCmd>()))));
  EXPECT_EQ(first->Tag(), "Scene.UseBed");
}

}  // namespace
}  // namespace game
