// Logic commands end to end through the game network commands, the system strategy and the
// loopback server.
#include "game/models/network/game_network_cmds.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/network/network_cmd_forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "json/json_main.h"
#include "support/bed_records.h"
#include "support/fake_auto_refresh.h"
#include "support/game_server_services.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

using test_support::BedDto;
using test_support::RestDto;

// A game logic command with an input value TIn (void: none) and an output value TOut.
template <class TIn, class TOut>
class ProbeCmd final
    : public core::VelmoraLogicCmd<core::VelmoraCmdInput<TIn>, core::VelmoraCmdOutput<TOut>,
                                   ProbeCmd<TIn, TOut>> {
  using Input = core::VelmoraCmdInput<TIn>;
  using Output = core::VelmoraCmdOutput<TOut>;

 public:
  // The callbacks capture this as a raw pointer and write to a log held by reference, so they keep
  // neither alive: the test holds the command and the log until Finished is recorded. Sync mode
  // lets a cached run record its steps before Execute returns.
  ProbeCmd(std::string url, core::test::StepLog& log, bool cached = false)
      : _log(log), _cached(cached) {
    this->SetUrl(std::move(url));
    this->SetServerMethod("Scene.UseBed");
    this->SwitchNotifierToSyncMode();
    this->IfOk([this] { _log.Add("Ok"); })
        .IfError(
            [this](ProbeCmd& c) { _log.Add("Error:" + base::ExceptionMessage(c.Exception())); })
        .IfFinished([this] { _log.Add("Finished"); });
  }
  using ProbeCmd::VelmoraLogicCmd::SetFailover;
  using ProbeCmd::VelmoraLogicCmd::SetHttpMethod;
  // Stays unset until OnOk receives an output that has a value, so a cached or failed run leaves
  // it at nullopt.
  std::optional<int32_t> hours;
  // Optional so that an empty text delivered by a cached run differs from OnOk never having run.
  std::optional<std::string> text;

 protected:
  using ProbeCmd::VelmoraLogicCmd::OnStarting;
  // The template arguments choose the factory call at compile time: UseBedCmd takes the last
  // branch, while RestCmd and TextCmd take the output-only one. shared_from_this needs the command
  // to be owned by a shared_ptr already, which is why the tests build commands with make_shared.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    auto self = this->shared_from_this();
    if constexpr (std::is_void_v<TIn> && std::is_void_v<TOut>) {
      return _factory->CreateForGameCmd(self);
    } else if constexpr (std::is_void_v<TIn>) {
      return _factory->template CreateForGameOutputCmd<TOut>(self);
    } else if constexpr (std::is_void_v<TOut>) {
      return _factory->template CreateForGameInputCmd<TIn>(self);
    } else {
      return _factory->template CreateForGameCmd<TIn, TOut>(self);
    }
  }
  // OutputCached ends the run without a request and hands OnOk an empty output, while Nothing lets
  // the run go to the server.
  typename ProbeCmd::PrepareStatus Prepare() override {
    return _cached ? ProbeCmd::PrepareStatus::OutputCached : ProbeCmd::PrepareStatus::Nothing;
  }
  // A command with input sends Slot 3, which the server receives as {"s":3}. The HTTP method is
  // passed on unchanged, so a GET set by a test does reach the input and the network command has
  // to ignore it.
  std::shared_ptr<Input> OnStarting(const std::string& url, const std::string& serverMethod,
                                    const std::string& httpMethod, bool outputCached) override {
    if constexpr (std::is_void_v<TIn>) {
      return std::make_shared<Input>(url, serverMethod, httpMethod, outputCached);
    } else {
      return std::make_shared<Input>(TIn{.Slot = 3}, url, serverMethod, httpMethod, outputCached);
    }
  }
  // A text output is stored as it is, even when empty. A record output is optional, so its value
  // is checked before Hours is read, and a void output stores nothing.
  typename ProbeCmd::OkStatus OnOk(const std::shared_ptr<Output>& output) override {
    if constexpr (std::is_same_v<TOut, std::string>) {
      text = output->Value;
    } else if constexpr (!std::is_void_v<TOut>) {
      if (output->Value) hours = output->Value->Hours;
    }
    return ProbeCmd::OkStatus::Default;
  }

 private:
  // Pulled while the command is being constructed, so an INetworkCmdFactory has to be registered
  // before any ProbeCmd is made. The fixture's _factoryService does that.
  core::Dep<INetworkCmdFactory> _factory = core::PullRequired<INetworkCmdFactory>();
  core::test::StepLog& _log;
  bool _cached;
};

using UseBedCmd = ProbeCmd<BedDto, std::optional<RestDto>>;
using RestCmd = ProbeCmd<void, std::optional<RestDto>>;
using TextCmd = ProbeCmd<void, std::string>;

// Counts the strategies the commands ask for.
class CountingStrategyFactory final : public core::IHttpCmdStrategyFactory {
 public:
  explicit CountingStrategyFactory(platform::http::HttpClient& client) : _inner(client) {}
  std::shared_ptr<core::HttpCmdStrategy> Create(std::string tag, core::HttpCmdCallbacks callbacks,
                                                core::HttpResponseFactory newResponse) override {
    // Counts requests for a strategy, not sends: creating a network command raises it even if that
    // command never runs.
    ++created;
    return _inner.Create(std::move(tag), std::move(callbacks), std::move(newResponse));
  }
  std::atomic<int> created{0};

 private:
  core::test::WebRequestStrategyFactory _inner;
};

class GameNetworkCmdsTest : public core::test::TransportFixture {
 protected:
  // Authenticates without a sign-in, which is enough for a signed request. Tests that need a
  // segment sign in through RegisterFailover.
  GameNetworkCmdsTest() {
    _services.Authenticate(
        {.UseSecureConnection = false, .UserSocialId = "u", .AuthKey = "k", .AuthSeed = "s"});
    // The reply depends on whether a body arrived, so the hours read back show which shape was
    // sent: 1 without input, 8 with it. The handled counter rises only when this handler runs, so
    // a stalled request is recorded by the server but not counted here.
    server.On("Scene.UseBed", [this](const ReceivedRequest& request) {
      ++handled;
      return Reply::Json(request.body.empty() ? R"({"h":1})" : R"({"h":8})");
    });
  }

  // Commands made here share the fixture's steps log. A test that runs several commands gives each
  // its own log, or an earlier Finished would satisfy the wait for a later one.
  template <class TCmd>
  std::shared_ptr<TCmd> Make(bool cached = false) {
    return std::make_shared<TCmd>(server.GameUrl(), steps, cached);
  }

  // Registers the game-server failover with 10/20/20 s attempts and 2/5 s pauses.
  void RegisterFailover() {
    // Segment 0 has to match the segment that the failover test later passes to StartLongPoll,
    // because counters travel only with the signed-in segment's poll.
    _services.SignIn({.SegmentId = 0,
                      .SessionId = "s",
                      .Locale = "en",
                      .StaticDataHash = "",
                      .SettingsHash = ""});
    // Three timeouts allow one first attempt and two retries, with one pause before each retry.
    _services.StartFailover(autoRefresh, {10000, 20000, 20000}, {2000, 5000});
  }

  test::GameServerServices _services;
  LoopbackServer server{{.requestPreSeed = test::GameServerServices::kRequestPreSeed,
                         .responsePreSeed = test::GameServerServices::kResponsePreSeed}};
  core::test::StepLog steps;
  // Atomic so that the handler may count on another thread than the one that reads it.
  std::atomic<int> handled{0};
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<core::NetworkCmdCoordinator> coordinator =
      std::make_shared<core::NetworkCmdCoordinator>();

 private:
  // Declared after coordinator because it is built from it; members are initialized in declaration
  // order.
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinatorService{coordinator};
  core::test::ScopedService<INetworkCmdFactory> _factoryService{
      std::make_shared<NetworkCmdFactory>()};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorService{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
};

TEST_F(GameNetworkCmdsTest, CommandWithInputAndOutputRunsSignedEndToEnd) {
  auto cmd = Make<UseBedCmd>();
  cmd->SetHttpMethod("GET");  // game requests are POST whatever the input names
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
  EXPECT_EQ(cmd->hours, 8);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, R"({"s":3})");
  EXPECT_EQ(requests[0].Header("server-method"), "Scene.UseBed");
  EXPECT_TRUE(requests[0].Header("sign-code"));
  // The command unregisters right after its logic command heard Finished.
  EXPECT_TRUE(coordinator->GetRunningCommands().empty());
}

TEST_F(GameNetworkCmdsTest, CommandWithoutInputSendsNoBodyAndReadsItsOutput) {
  auto cmd = Make<RestCmd>();
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(cmd->hours, 1);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(server.Requests()[0].body.empty());
}

// The steps are read right after Execute with no wait, so this also checks that a cached run
// finishes synchronously.
TEST_F(GameNetworkCmdsTest, CachedOutputIsEmptyAndSendsNothing) {
  auto cmd = Make<RestCmd>(true);
  cmd->Execute();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
  EXPECT_FALSE(cmd->hours);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(GameNetworkCmdsTest, ATextReplyIsAnOutputValueAndACachedRunGivesItEmpty) {
  server.On("Scene.UseBed", [](const ReceivedRequest&) { return Reply::Json(R"("rested")"); });
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached);
    // A fresh log for each pass; with a shared one, the first pass's Finished would end the second
    // wait at once.
    core::test::StepLog runSteps;
    auto cmd = std::make_shared<TextCmd>(server.GameUrl(), runSteps, cached);
    cmd->Execute();
    ASSERT_TRUE(RunUntilStep(runSteps, "Finished"));
    EXPECT_EQ(runSteps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
    EXPECT_EQ(cmd->text, cached ? "" : "rested");
  }
}

TEST_F(GameNetworkCmdsTest, FailoverFollowsTheServersSettingsAndCountsTheRun) {
  RegisterFailover();
  auto cmd = Make<UseBedCmd>();
  cmd->SetFailover(true);
  // Stalls one request only: the retry that follows is answered by the normal handler.
  server.Script({.stall = true});
  cmd->Execute();
  RunUntilIdle();
  // The clock may move only after the server holds the request; otherwise the timeout could fire
  // before the first attempt had arrived.
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);  // the first attempt's timeout, from the settings
  ASSERT_TRUE(RunUntil([&] { return TimerArmed(); }));  // the aborted transfer came back
  AdvanceBy(2000);                                      // the pause before retry 1
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  server.Release();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Ok", "Finished"}));
  // Two requests were recorded but one was handled, since the stalled attempt never reached the
  // handler. Both carry request id 1, which marks them as the same logical request, and only the
  // retry is checked for a retry number.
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

// The first pass has failover switched off, the second has it on with none registered. Each pass
// loses its only connection and sends no request id, so two requests in total means one attempt
// per pass.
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

// The command is never executed. Two factory calls for the same logic command must give two
// distinct network commands and two strategies, and the count is read before the bundle command is
// created so that it covers just those two.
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
  // The extra parentheses keep the commas of the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE((std::dynamic_pointer_cast<core::VelmoraCmd<BedDto, std::optional<RestDto>>>(
      factory.CreateForBundleCmd<BedDto, std::optional<RestDto>>(Make<UseBedCmd>()))));
  EXPECT_EQ(first->Tag(), "Scene.UseBed");
}

}  // namespace
}  // namespace game
