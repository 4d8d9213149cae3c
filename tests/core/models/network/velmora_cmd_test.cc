// Logic commands end to end through the plain server commands, the system strategy and the
// loopback server.
#include "core/models/network/velmora_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/network/logic_exception.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "support/bed_records.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/transport_fixture.h"

namespace core {
namespace {

using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

using test_support::BedDto;
using test_support::RestDto;

using UseBedInput = VelmoraCmdInput<BedDto>;
using UseBedOutput = VelmoraCmdOutput<std::optional<RestDto>>;

// Scene.UseBed: sends a slot, reads the hours rested.
class LoopbackUseBedCmd final
    : public VelmoraLogicCmd<UseBedInput, UseBedOutput, LoopbackUseBedCmd> {
 public:
  LoopbackUseBedCmd(std::string url, test::StepLog& log, bool cached = false)
      : _log(log), _cached(cached) {
    SetUrl(std::move(url));
    SetServerMethod("Scene.UseBed");
    SwitchNotifierToSyncMode();
    IfStarting([this] { _log.Add("Starting"); })
        .IfOk([this] { _log.Add("Ok"); })
        .IfError([this](LoopbackUseBedCmd& c) {
          _log.Add("Error:" + base::ExceptionMessage(c.Exception()));
        })
        .IfFinished([this] { _log.Add("Finished"); });
  }
  using VelmoraLogicCmd::SetFailover;
  using VelmoraLogicCmd::SetHttpMethod;
  std::optional<int32_t> hours;

 protected:
  using VelmoraLogicCmd::OnStarting;
  std::shared_ptr<INetworkCmd> CreateNetworkCmd() override {
    return std::make_shared<VelmoraCmd<BedDto, std::optional<RestDto>>>(shared_from_this());
  }
  PrepareStatus Prepare() override {
    return _cached ? PrepareStatus::OutputCached : PrepareStatus::Nothing;
  }
  std::shared_ptr<UseBedInput> OnStarting(const std::string& url, const std::string& serverMethod,
                                          const std::string& httpMethod,
                                          bool outputCached) override {
    BedDto bed;
    bed.Slot = 3;
    return std::make_shared<UseBedInput>(bed, url, serverMethod, httpMethod, outputCached);
  }
  OkStatus OnOk(const std::shared_ptr<UseBedOutput>& output) override {
    if (output->Value) hours = output->Value->Hours;
    return OkStatus::Default;
  }

 private:
  test::StepLog& _log;
  bool _cached;
};

class VelmoraCmdTest : public test::TransportFixture {
 protected:
  VelmoraCmdTest() {
    coordinator->Initialize().Wait();  // the abort's executor and timer
    server.On("Scene.UseBed", [this](const ReceivedRequest& request) {
      ++handled;
      return request.body == R"({"s":3})" ? Reply::Json(R"({"h":8})") : Reply::Fault(5, "bad");
    });
  }
  ~VelmoraCmdTest() override { clientSettings->Clear(); }

  static std::shared_ptr<ClientSettingsService> MakeSettings() {
    BuildSettings build;
    build.ClientVersion = 104;
    return ClientSettingsService::Create(std::make_shared<const BuildSettings>(build));
  }

  std::shared_ptr<LoopbackUseBedCmd> MakeCmd(bool cached = false) {
    return std::make_shared<LoopbackUseBedCmd>(server.BaseUrl() + "/auth", steps, cached);
  }

  LoopbackServer server{{}};
  test::StepLog steps;
  std::atomic<int> handled{0};
  std::shared_ptr<ClientSettingsService> clientSettings = MakeSettings();
  std::shared_ptr<NetworkCmdCoordinator> coordinator = std::make_shared<NetworkCmdCoordinator>();
  std::shared_ptr<test::RecordingLogicCmdErrorService> errors =
      std::make_shared<test::RecordingLogicCmdErrorService>();

 private:
  test::ScopedService<ClientSettingsService> _settingsService{clientSettings};
  test::ScopedService<NetworkCmdCoordinator> _coordinatorService{coordinator};
  test::ScopedService<ILogicCmdErrorService> _errorService{errors};
};

TEST_F(VelmoraCmdTest, PostRunsEndToEnd) {
  auto cmd = MakeCmd();
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok", "Finished"}));
  EXPECT_EQ(cmd->hours, 8);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, R"({"s":3})");
  EXPECT_LT(request.Position("client-ver"), request.Position("server-method"));
  EXPECT_LT(request.Position("server-method"), request.Position("Content-Type"));
  EXPECT_LT(request.Position("Content-Type"), request.Position("Accept"));
  EXPECT_LT(request.Position("Accept"), request.Position("Accept-Encoding"));
  EXPECT_LT(request.Position("Accept-Encoding"), request.headers.size());
  EXPECT_EQ(request.Header("client-ver"), "104");
  EXPECT_EQ(request.Header("server-method"), "Scene.UseBed");
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_FALSE(request.Header("request-id").has_value());
  // Unregistered right after Finished.
  EXPECT_TRUE(coordinator->GetRunningCommands().empty());
}

TEST_F(VelmoraCmdTest, GetSendsTheQueryOnly) {
  auto cmd = MakeCmd();
  cmd->SetHttpMethod("GET");
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "ver=104&method=Scene.UseBed");
  EXPECT_FALSE(requests[0].Header("client-ver").has_value());
  EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(VelmoraCmdTest, FaultReplyBecomesTheCommandsLogicError) {
  server.On("Scene.UseBed", [](const ReceivedRequest&) { return Reply::Fault(9, "Relogin"); });
  auto cmd = MakeCmd();
  cmd->SetFailover(true);
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Error:Relogin", "Finished"}));
  const auto* logic = base::ExceptionAs<LogicException>(cmd->Exception());
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->Code(), 9);
  auto tracked = firebase->HttpErrors();
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0].tag, "Scene.UseBed");
  EXPECT_EQ(server.Requests().size(), 1u);  // never retried
  auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].exception, cmd->Exception());
}

TEST_F(VelmoraCmdTest, CachedOutputEndsInsideExecuteWithoutARequest) {
  test_support::LogCapture logs;
  auto cmd = MakeCmd(true);
  cmd->Execute();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok", "Finished"}));
  EXPECT_FALSE(cmd->hours.has_value());  // an empty Value
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Scene.UseBed: OK (POST, "));
}

TEST_F(VelmoraCmdTest, FailoverRetriesWithTheSameRequestId) {
  auto cmd = MakeCmd();
  cmd->SetFailover(true);
  server.Script({.stall = true});
  cmd->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(1));
  AdvanceBy(10000);
  ASSERT_TRUE(RunUntil([&] { return TimerArmed(); }));  // the aborted transfer came back
  AdvanceBy(2000);
  ASSERT_TRUE(RunUntilStep(steps, "Finished"));
  server.Release();
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Ok", "Finished"}));
  EXPECT_EQ(cmd->hours, 8);
  EXPECT_EQ(handled.load(), 1);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  ASSERT_TRUE(requests[0].Header("request-id").has_value());
  EXPECT_EQ(requests[1].Header("request-id"), requests[0].Header("request-id"));
  EXPECT_EQ(requests[1].Header("retry-number"), "1");
  EXPECT_EQ(requests[1].Header("client-ver"), "104");  // built once: no second pair of headers
  EXPECT_EQ(std::count_if(requests[1].headers.begin(), requests[1].headers.end(),
                          [](const auto& h) { return h.first == "client-ver"; }),
            1);
}

TEST_F(VelmoraCmdTest, CommandsAreRefusedWhileTheCoordinatorAborts) {
  test_support::LogCapture logs;
  ASSERT_TRUE(RunUntilCompleted(coordinator->AbortCommands()));
  auto cmd = MakeCmd();
  cmd->Execute();
  EXPECT_TRUE(steps.Steps().empty());
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn, "Command not executed. [Command: Scene.UseBed]"));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(VelmoraCmdTest, AbortAtQuitDropsResultsAndWaitsForTheCommands) {
  server.Script({.stall = true});
  server.Script({.stall = true});
  auto first = MakeCmd();
  auto second = MakeCmd();
  first->Execute();
  second->Execute();
  RunUntilIdle();
  ASSERT_TRUE(server.WaitForHeld(2));
  EXPECT_EQ(coordinator->GetRunningCommands(),
            (std::vector<std::string>{"Scene.UseBed", "Scene.UseBed"}));

  // The aborter stops the application's services: its uninitialisation is the abort's wait.
  auto aborter = std::make_shared<NetworkCmdAborter>();
  aborter->Initialize().Wait();
  auto task = aborter->Uninitialize();
  EXPECT_FALSE(task.IsCompleted());  // until both have ended
  ASSERT_TRUE(RunUntilCompleted(task));
  EXPECT_FALSE(task.IsFaulted());
  EXPECT_TRUE(coordinator->GetRunningCommands().empty());
  // Both were aborted; their ends were dropped.
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"Starting", "Starting"}));
  server.Release();
}

TEST_F(VelmoraCmdTest, AbortWithNothingRunningCompletesAtOnce) {
  test_support::LogCapture logs;
  auto task = coordinator->AbortCommands();
  EXPECT_FALSE(task.IsCompleted());  // completes on the executor, not on the aborting thread
  EXPECT_EQ(RunUntilIdle(), 1u);
  EXPECT_TRUE(task.IsCompleted());
  auto never = std::make_shared<VelmoraCmd<BedDto, std::optional<RestDto>>>(MakeCmd());
  coordinator->RemoveCommand(*never);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "CmdCoordinator.RemoveCommand: can't remove command from list"));
}

TEST_F(VelmoraCmdTest, AbortWaitsTheFullTimeoutForACommandThatNeverEnds) {
  // A command that ignores its abort and never unregisters.
  struct Deaf final : INetworkCmd {
    std::string Tag() const override { return "Deaf"; }
    void SetTimeout(int32_t) override {}
    void SetFailover(bool) override {}
    void SetResponseCharSet(const std::optional<std::string>&) override {}
    void Execute() override {}
    void Abort() override { ++aborts; }
    int aborts = 0;
  };
  auto deaf = std::make_shared<Deaf>();
  ASSERT_TRUE(coordinator->TryAddCommand(deaf));
  test_support::LogCapture logs;
  auto task = coordinator->AbortCommands();
  EXPECT_EQ(deaf->aborts, 1);
  AdvanceBy(NetworkCmdCoordinator::Timeout.count() - 1);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_FALSE(
      logs.Contains(logging::LoggingLevel::Error, "CmdCoordinator.AbortCommands: timed out"));
  AdvanceBy(1);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Error, "CmdCoordinator.AbortCommands: timed out"));
  EXPECT_EQ(coordinator->GetRunningCommands(), (std::vector<std::string>{"Deaf"}));
}

}  // namespace
}  // namespace core
