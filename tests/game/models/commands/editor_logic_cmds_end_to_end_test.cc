// The editor and bundle-service forms end to end: their own network commands over the system
// strategy and the loopback server.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/network_cmd_coordinator.h"
#include "game/models/commands/bundle_service_cmds.h"
#include "game/models/commands/editor_logic_cmds.h"
#include "game/models/gameplay/static_data.h"
#include "json/record.h"
#include "support/game_server_services.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/recording_app_backend.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/transport_fixture.h"

namespace game {
namespace {

using test_support::LoopbackServer;
using test_support::ReceivedRequest;
using test_support::Reply;

struct SheetDto {
  int32_t Rows = 0;
  JSON_RECORD(SheetDto, JF(Rows, "r"));
};

// Records the command's callbacks as "<name>:<step>", delivered on the transport's threads.
template <class TCmd>
void RecordEditorSteps(TCmd& cmd, core::test::StepLog& steps, const std::string& name) {
  // In sync mode a step is logged as it happens, which lets the output-cached test read the steps
  // right after Execute without running a loop.
  cmd.SwitchNotifierToSyncMode();
  // Each handler copies the name but only refers to the step log, so the log must outlive any
  // command whose callbacks can still arrive.
  cmd.IfStarting([&steps, name] { steps.Add(name + ":Starting"); })
      .IfOk([&steps, name] { steps.Add(name + ":Ok"); })
      .IfError([&steps, name] { steps.Add(name + ":Error"); })
      .IfFinished([&steps, name] { steps.Add(name + ":Finished"); });
}

class DownloadSheetCmd final : public EditorLogicCmd<SheetDto, std::optional<SheetDto>> {
 public:
  DownloadSheetCmd(const core::IAppBackend* backend, std::string url) : EditorLogicCmd(backend) {
    SetUrl(std::move(url));
    SetServerMethod("GetStaticDataDev");
  }
  std::optional<SheetDto> received;

 protected:
  // Rows is written under the key r, so this value goes out as {"r":2}, the exact body the
  // fixture's server handler compares against.
  SheetDto OnStart() override { return SheetDto{2}; }
  OkStatus OnOk(const std::optional<SheetDto>& output) override {
    received = output;
    return OkStatus::Default;
  }
};

class UploadSheetCmd final : public EditorBundleServiceInputCmd<SheetDto> {
 public:
  UploadSheetCmd(const core::IAppBackend* backend, std::string url)
      : EditorBundleServiceInputCmd(backend) {
    SetUrl(std::move(url));
    SetHttpMethod("PUT");
  }

 protected:
  SheetDto OnStart() override { return SheetDto{5}; }
};

// The reply body becomes this command's output. The optional type lets a run that reads no reply
// finish with an empty value.
class ListSheetsCmd final : public EditorBundleServiceOutputCmd<std::optional<SheetDto>> {
 public:
  ListSheetsCmd(const core::IAppBackend* backend, std::string url, bool cached)
      : EditorBundleServiceOutputCmd(backend), _cached(cached) {
    SetUrl(std::move(url));
    SetHttpMethod("GET");
  }

 protected:
  PrepareStatus Prepare() override {
    // OutputCached makes the command succeed without sending a request; Nothing lets it go to the
    // server as usual.
    return _cached ? PrepareStatus::OutputCached : PrepareStatus::Nothing;
  }

 private:
  bool _cached;
};

class EditorCmdsEndToEndTest : public core::test::TransportFixture {
 protected:
  EditorCmdsEndToEndTest() {
    coordinator->Initialize().Wait();  // the abort's executor and timer
    server.On("GetStaticDataDev", [](const ReceivedRequest& request) {
      // The body is matched as text, so a change in the JSON spelling turns the reply into a fault
      // and the command into an error. A match answers 40, which differs from the 2 that was sent,
      // so an echoed input can't pass for the output.
      return request.body == R"({"r":2})" ? Reply::Json(R"({"r":40})") : Reply::Fault(5, "bad");
    });
    // Bundle requests name no server method.
    server.On("", [](const ReceivedRequest& request) {
      // GET serves the list command and gets a sheet with 7 rows; the upload's PUT gets an empty
      // object, as that command reads no value from it.
      return Reply::Json(request.method == "GET" ? R"({"r":7})" : "{}");
    });
  }

  // A command to the loopback server's `path`, its steps recorded under `name`.
  template <class TCmd, class... Args>
  std::shared_ptr<TCmd> Make(const std::string& name, const std::string& path, Args... args) {
    // The backend and the full address always come first, and args supplies whatever else the
    // constructor takes, such as the cached flag of ListSheetsCmd.
    auto cmd = std::make_shared<TCmd>(&backend, server.BaseUrl() + path, args...);
    RecordEditorSteps(*cmd, steps, name);
    return cmd;
  }
  std::shared_ptr<DownloadSheetCmd> MakeDownload() {
    return Make<DownloadSheetCmd>("download", "/dev/tools");
  }
  std::shared_ptr<ListSheetsCmd> MakeList(bool cached = false, const std::string& name = "list") {
    return Make<ListSheetsCmd>(name, "/bundles", cached);
  }

  // The steps recorded for one command, in order.
  std::vector<std::string> StepsOf(const std::string& name) const {
    std::vector<std::string> result;
    for (const auto& step : steps.Steps()) {
      // The colon is part of the prefix, so a name that merely begins with another one isn't mixed
      // in. For "download" the cut is at 8 + 1 = 9, which turns "download:Ok" into "Ok".
      if (step.starts_with(name + ":")) result.push_back(step.substr(name.size() + 1));
    }
    return result;
  }

  using Steps = std::vector<std::string>;

  // Members are destroyed in reverse order: the service slots at the end go first, while the
  // coordinator and error service they were given still exist, and the server outlasts the other
  // members here.
  LoopbackServer server{{}};
  core::test::RecordingAppBackend backend;
  core::test::StepLog steps;
  game::test::GameServerServices services;
  std::shared_ptr<core::NetworkCmdCoordinator> coordinator =
      std::make_shared<core::NetworkCmdCoordinator>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();

 private:
  // Members are initialised before the constructor body runs, so the coordinator is already in its
  // slot when Initialize is called on it.
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinatorSlot{coordinator};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorsSlot{errors};
};

TEST_F(EditorCmdsEndToEndTest, AnEditorCommandSendsThePlainEnvelopeToItsAddressOnce) {
  auto cmd = MakeDownload();
  cmd->Execute();
  // Finished is the last step, so once it is seen the whole sequence can be compared.
  ASSERT_TRUE(RunUntilStep(steps, "download:Finished"));
  EXPECT_EQ(StepsOf("download"), (Steps{"Starting", "Ok", "Finished"}));
  ASSERT_TRUE(cmd->received);
  EXPECT_EQ(cmd->received->Rows, 40);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/dev/tools");
  EXPECT_EQ(requests[0].body, R"({"r":2})");
  EXPECT_EQ(requests[0].Header("server-method"), "GetStaticDataDev");
  EXPECT_EQ(requests[0].Header("client-ver"),
            std::to_string(game::test::GameServerServices::kClientVersion));
  // Failover off: one attempt, no request id.
  EXPECT_FALSE(requests[0].Header("request-id").has_value());
}

TEST_F(EditorCmdsEndToEndTest, ABundleUploadSendsItsValueWithItsMethodToItsUrl) {
  auto cmd = Make<UploadSheetCmd>("upload", "/bundles/sheet");
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "upload:Finished"));
  EXPECT_EQ(StepsOf("upload"), (Steps{"Starting", "Ok", "Finished"}));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[0].path, "/bundles/sheet");
  EXPECT_EQ(requests[0].query, "");
  EXPECT_EQ(requests[0].body, R"({"r":5})");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  // A plain JSON call: no server envelope.
  EXPECT_FALSE(requests[0].Header("server-method").has_value());
  EXPECT_FALSE(requests[0].Header("client-ver").has_value());
}

TEST_F(EditorCmdsEndToEndTest, ABundleListReadsTheReplyBodyAsItsOutput) {
  auto cmd = MakeList();
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "list:Finished"));
  EXPECT_EQ(StepsOf("list"), (Steps{"Starting", "Ok", "Finished"}));
  // There are two levels to check: the output object exists once the command has succeeded, and
  // the optional inside it holds a value only if the body was read.
  ASSERT_TRUE(cmd->Output() && cmd->Output()->Output);
  EXPECT_EQ(cmd->Output()->Output->Rows, 7);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/bundles");
  EXPECT_EQ(requests[0].query, "");
  EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(EditorCmdsEndToEndTest, AnOutputCachedBundleCommandEndsInsideExecuteWithoutARequest) {
  auto cmd = MakeList(true);
  cmd->Execute();
  // Nothing is awaited between Execute and this check, so all three steps must have been recorded
  // by the time Execute returns.
  EXPECT_EQ(StepsOf("list"), (Steps{"Starting", "Ok", "Finished"}));
  ASSERT_TRUE(cmd->Output());
  EXPECT_FALSE(cmd->Output()->Output.has_value());
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(EditorCmdsEndToEndTest, FailuresAreReportedUnderTheCommandsTag) {
  // Scripted replies are used up one per request and take the place of the fixture's handlers. Two
  // are queued, one for each command.
  server.Script({.status = 500});
  server.Script({.status = 500});
  auto download = MakeDownload();
  auto list = MakeList();
  download->Execute();
  // The first command is run to its end before the second starts, which fixes the order of the
  // reports and tracked errors that are indexed below.
  ASSERT_TRUE(RunUntilStep(steps, "download:Finished"));
  list->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "list:Finished"));
  EXPECT_EQ(StepsOf("download"), (Steps{"Starting", "Error", "Finished"}));
  EXPECT_EQ(StepsOf("list"), (Steps{"Starting", "Error", "Finished"}));

  const std::string listUrl = server.BaseUrl() + "/bundles";
  auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].source.Source(), "GetStaticDataDev");
  // A bundle command has no server method, so its address identifies it in the error report and in
  // the tracked HTTP error.
  EXPECT_EQ(reports[1].source.Source(), listUrl);
  EXPECT_EQ(reports[1].exception, list->Exception());
  auto tracked = firebase->HttpErrors();
  ASSERT_EQ(tracked.size(), 2u);
  EXPECT_EQ(tracked[1].tag, listUrl);
}

TEST_F(EditorCmdsEndToEndTest, AQuitAbortsAndSilencesEditorCommandsButNotBundleCommands) {
  test_support::LogCapture logs;
  // Both replies are held back so that the two commands are still in flight when the abort comes.
  server.Script({.stall = true});
  server.Script({.stall = true});
  auto download = MakeDownload();
  auto list = MakeList();
  download->Execute();
  list->Execute();
  RunUntilIdle();
  // Waiting until the server holds both requests ensures that the abort meets requests already
  // sent, not ones still being prepared.
  ASSERT_TRUE(server.WaitForHeld(2));
  // Only the editor command is known to the coordinator, which is why the abort below leaves the
  // bundle command running.
  EXPECT_EQ(coordinator->GetRunningCommands(), (Steps{"GetStaticDataDev"}));

  ASSERT_TRUE(RunUntilCompleted(coordinator->AbortCommands()));
  // This command records under the same name as the aborted one. The single Starting expected for
  // "download" at the end therefore also shows that the late command never started.
  auto lateDownload = MakeDownload();
  lateDownload->Execute();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Command not executed. [Command: GetStaticDataDev]"));
  // A separate name keeps these steps apart from those of the stalled list, which is still
  // unfinished. Both stalls are used up by now, so this request is answered at once.
  auto lateList = MakeList(false, "lateList");
  lateList->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "lateList:Finished"));
  // Releasing the held requests lets the first list finish with its 7 rows, while the aborted
  // download stays silent and records neither Ok nor Finished.
  server.Release();
  ASSERT_TRUE(RunUntilStep(steps, "list:Finished"));

  EXPECT_EQ(StepsOf("download"), (Steps{"Starting"}));
  EXPECT_EQ(StepsOf("list"), (Steps{"Starting", "Ok", "Finished"}));
  EXPECT_EQ(StepsOf("lateList"), (Steps{"Starting", "Ok", "Finished"}));
  ASSERT_TRUE(list->Output() && list->Output()->Output);
  EXPECT_EQ(list->Output()->Output->Rows, 7);
}

}  // namespace
}  // namespace game
