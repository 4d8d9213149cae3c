/*
 * Runs LogicCmd against a fake network command, with the tests playing the transport. Execute
 * creates a network command through CreateNetworkCmd and stores it in a list; the test then calls
 * Starting, Ok, Error and Finished on that entry and checks which callbacks, reports and
 * statistics follow. Starting has to come before Ok or Error, since the run's callbacks depend on
 * that order. What the OnOk hook returns decides whether the run ends, is sent again or is left to
 * the subclass. The recording error and statistics services are installed before a command is
 * made.
 */
#include "core/models/commands/logic_cmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/commands/velmora_logic_cmd.h"
#include "support/fake_network_cmd.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"

namespace core {
namespace {

using logging::LoggingLevel;
using test::RecordingLogicCmdErrorService;
using test::RecordingLogicCmdErrorStatistics;
using test::ScopedService;

using TestInput = CmdInput<int>;
using TestOutput = CmdOutput<std::string>;
using NetworkCmd = test::FakeNetworkCmd<TestInput, TestOutput>;

// Network commands made by the commands of one test. The test owns them (as the transport
// would); each holds its logic command until it finishes.
using NetworkCmds = std::vector<std::shared_ptr<NetworkCmd>>;

// A command whose hooks the test replaces.
class TestLogicCmd : public LogicCmd<TestInput, TestOutput, TestLogicCmd> {
 public:
  // The list is held by reference and must outlive the command. Setting the url here lets a test
  // call Execute straight away.
  explicit TestLogicCmd(NetworkCmds& made) : _made(made) { SetUrl("https://game.test/api"); }

  // Builds the input when the request starts, from the url and method the command has by then. The
  // 7 is what the tests look for in Input().
  std::function<std::shared_ptr<TestInput>()> onStarting = [this] {
    return std::make_shared<TestInput>(7, Url(), HttpMethod(), false);
  };
  // Default lets the run go on to its ok callback, ReExecute sends another request first, and
  // ManuallyManage leaves the ending to the subclass.
  std::function<OkStatus(const std::shared_ptr<TestOutput>&)> onOk = [](const auto&) {
    return OkStatus::Default;
  };
  std::function<void(const std::exception_ptr&)> onError;  // empty: the default step
  std::function<void()> onFinished = [] {};

  using LogicCmd::Error;
  using LogicCmd::Finish;
  using LogicCmd::Ok;
  using LogicCmd::SetFailover;
  using LogicCmd::SetResponseCharSet;
  using LogicCmd::SetTimeout;
  using LogicCmd::SetUrl;

 protected:
  std::shared_ptr<INetworkCmd> CreateNetworkCmd() override {
    // The network command receives shared ownership, so the logic command has to be owned by a
    // shared_ptr already. One entry is added per request, which makes the list's size the number
    // of requests sent.
    _made.push_back(std::make_shared<NetworkCmd>(shared_from_this()));
    return _made.back();
  }
  std::string GetTag() const override { return "TestLogicCmd"; }
  std::shared_ptr<TestInput> OnStarting() override { return onStarting(); }
  OkStatus OnOk(const std::shared_ptr<TestOutput>& output) override { return onOk(output); }
  // Falls back to the base step, so tests that leave the hook empty exercise the real error
  // handling.
  void OnError(const std::exception_ptr& e) override {
    if (onError) {
      onError(e);
    } else {
      LogicCmd::OnError(e);
    }
  }
  void OnFinished() override { onFinished(); }

 private:
  NetworkCmds& _made;
};
using OkStatus = TestLogicCmd::OkStatus;

// Installs the recording services around each test and collects the delivered steps. Commands are
// made on the main thread here, so steps announced by a worker wait for PumpMainThread.
class LogicCmdTest : public test::MainThreadFixture {
 protected:
  void SetUp() override { StartApp(); }

  std::shared_ptr<TestLogicCmd> MakeCmd() { return std::make_shared<TestLogicCmd>(made); }

  // A command whose four callbacks record the step, the first two in the no-argument form.
  std::shared_ptr<TestLogicCmd> MakeRecordedCmd() {
    auto cmd = MakeCmd();
    cmd->IfStarting([this] { Record("starting"); })
        .IfOk([this] { Record("ok"); })
        .IfError([this](TestLogicCmd& c) {
          // The recorded name depends on Exception(), so comparing the steps with "error" also
          // proves that the exception was stored before the callback ran.
          Record(c.Exception() ? "error" : "error without exception");
        })
        .IfFinished([this](TestLogicCmd&) { Record("finished"); });
    return cmd;
  }

  void Record(std::string step) {
    // Needed in case a step is delivered on a worker thread while the test reads the list.
    std::lock_guard lock(_mutex);
    _steps.push_back(std::move(step));
  }
  std::vector<std::string> Steps() const {
    std::lock_guard lock(_mutex);
    return _steps;
  }
  // For tests that run several commands in one body and compare the steps of each run from the
  // start.
  void ClearSteps() {
    std::lock_guard lock(_mutex);
    _steps.clear();
  }

  // Equality of exception_ptr is identity, so a test that keeps the returned pointer can check
  // that the very same exception was passed on.
  static std::exception_ptr Failure(const char* message) {
    return std::make_exception_ptr(base::InvalidOperationException(message));
  }

  // The two recorders are declared before the slots that install them, because members are
  // initialised in the order of their declaration.
  std::shared_ptr<RecordingLogicCmdErrorService> errorService =
      std::make_shared<RecordingLogicCmdErrorService>();
  std::shared_ptr<RecordingLogicCmdErrorStatistics> statistics =
      std::make_shared<RecordingLogicCmdErrorStatistics>();
  test_support::LogCapture logs;

 private:
  ScopedService<ILogicCmdErrorService> _errorServiceSlot{errorService};
  ScopedService<ILogicCmdErrorStatistics> _statisticsSlot{statistics};
  mutable std::mutex _mutex;
  std::vector<std::string> _steps;

 protected:
  NetworkCmds made;  // declared last: released first, with the commands they hold
};

TEST_F(LogicCmdTest, ExecuteConfiguresTheNetworkCmdInOrderWithTheDefaults) {
  auto cmd = MakeCmd();
  cmd->Execute();

  ASSERT_EQ(made.size(), 1u);
  auto& net = *made[0];
  // The settings must arrive before Execute, as the request is sent with whatever has been set by
  // then.
  EXPECT_EQ(net.calls, (std::vector<std::string>{"SetTimeout", "SetFailover", "SetResponseCharSet",
                                                 "Execute"}));
  EXPECT_EQ(net.timeout, 30000);
  EXPECT_EQ(net.failover, false);
  EXPECT_EQ(net.responseCharSet, std::nullopt);
  EXPECT_EQ(net.Tag(), "TestLogicCmd");
  // This call also starts the run, which the Error below relies on.
  EXPECT_EQ(net.Starting()->HttpMethod, "POST");

  net.Error(Failure("down"));
  ASSERT_EQ(errorService->Reports().size(), 1u);
  EXPECT_EQ(errorService->Reports()[0].policy, ErrorHandlePolicy::Default);
}

TEST_F(LogicCmdTest, ConfigurationReachesTheNetworkCmdAndTheErrorReport) {
  auto cmd = MakeCmd();
  cmd->SetTimeout(5000).SetFailover(true).SetResponseCharSet("windows-1251");
  cmd->SetErrorPolicy(ErrorHandlePolicy::Silent).Execute();

  auto& net = *made[0];
  EXPECT_EQ(net.timeout, 5000);
  EXPECT_EQ(net.failover, true);
  EXPECT_EQ(net.responseCharSet, "windows-1251");
  // The input is not needed here; the call puts the run into the state in which an error is
  // accepted.
  net.Starting();
  auto e = Failure("down");
  net.Error(e);

  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  // The report names the command by its tag, under the Game type.
  EXPECT_EQ(reports[0].source, ErrorSource::Game("TestLogicCmd"));
  EXPECT_EQ(reports[0].exception, e);
  EXPECT_EQ(reports[0].policy, ErrorHandlePolicy::Silent);
}

TEST_F(LogicCmdTest, ArgumentsAreChecked) {
  auto cmd = MakeCmd();
  try {
    cmd->SetUrl("");
    ADD_FAILURE() << "an empty url was accepted";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "url");
  }
  try {
    // The no-argument form has to be checked as it is passed in: once wrapped in another callable,
    // an empty function would no longer look empty.
    cmd->IfOk(std::function<void()>());
    ADD_FAILURE() << "an empty handler was accepted";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "action");
  }
}

TEST_F(LogicCmdTest, SuccessfulRunDeliversStartingOkFinishedAndReleasesTheCommand) {
  auto cmd = MakeRecordedCmd();
  // Starts at -1, so a hook that never ran cannot be mistaken for one that saw a count of 0 or 1.
  int okCountSeenByOnOk = -1;
  cmd->onOk = [&](const std::shared_ptr<TestOutput>& output) {
    okCountSeenByOnOk = statistics->OkCount();
    EXPECT_EQ(output->Output, "reply");
    return OkStatus::Default;
  };
  cmd->Execute();
  // A weak reference lets the test watch the command's lifetime without prolonging it.
  std::weak_ptr<TestLogicCmd> alive = cmd;
  cmd.reset();  // the network command holds it now
  auto& net = *made[0];

  EXPECT_EQ(net.Starting()->Value, 7);
  net.Ok(std::make_shared<TestOutput>("reply"));
  ASSERT_FALSE(alive.expired());
  auto held = alive.lock();
  EXPECT_EQ(held->Input()->Value, 7);
  EXPECT_EQ(held->Output()->Output, "reply");
  EXPECT_EQ(okCountSeenByOnOk, 1);  // statistics first, then the subclass
  // Must be released before Finished, or this reference would keep the command alive and the last
  // check would fail.
  held.reset();
  // The list still owns the network command after this, so the logic command can go away only
  // because the network command gives up its reference.
  net.Finished();

  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "ok", "finished"}));
  EXPECT_TRUE(errorService->Reports().empty());
  EXPECT_TRUE(alive.expired());
}

TEST_F(LogicCmdTest, FailedRunCountsReportsAndDeliversErrorWithTheException) {
  auto cmd = MakeRecordedCmd();
  cmd->Execute();
  auto& net = *made[0];
  net.Starting();
  auto e = Failure("down");
  net.Error(e);
  net.Finished();

  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "error", "finished"}));
  EXPECT_EQ(cmd->Exception(), e);
  // The failure is counted once, with the same exception object that the command exposes.
  EXPECT_EQ(statistics->Errors(), (std::vector<std::exception_ptr>{e}));
  EXPECT_EQ(statistics->OkCount(), 0);
  EXPECT_EQ(errorService->Reports().size(), 1u);
}

TEST_F(LogicCmdTest, RunsWithoutTheStatisticsService) {
  // Hides the fixture's recorder, which therefore has to stay empty although the run fails.
  ScopedService<ILogicCmdErrorStatistics> none(nullptr);
  auto cmd = MakeRecordedCmd();
  cmd->Execute();
  made[0]->Starting();
  made[0]->Error(Failure("down"));
  made[0]->Finished();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "error", "finished"}));
  EXPECT_EQ(statistics->Errors().size(), 0u);
}

// Unlike the statistics, the error service is mandatory, and its absence shows at construction and
// not at the first error.
TEST_F(LogicCmdTest, ConstructionRequiresTheErrorService) {
  ScopedService<ILogicCmdErrorService> none(nullptr);
  try {
    MakeCmd();
    ADD_FAILURE() << "constructed without an error service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Couldn't find ILogicCmdErrorService service.");
  }
}

TEST_F(LogicCmdTest, ReExecuteRunsASecondNetworkCmdAndDeliversOneOfEachCallback) {
  auto cmd = MakeRecordedCmd();
  int oks = 0;
  // The counter makes the first reply ask for another request and the second one end the run.
  cmd->onOk = [&](const auto&) { return ++oks == 1 ? OkStatus::ReExecute : OkStatus::Default; };
  cmd->Execute();
  made[0]->Starting();
  made[0]->Ok(std::make_shared<TestOutput>("redirect"));

  // The second network command is created and executed within the first one's Ok, before that call
  // returns.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1]->calls.back(), "Execute");
  made[0]->Finished();  // no longer the current one
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting"}));

  // The input is built again for the new request, but "starting" is not delivered a second time.
  EXPECT_EQ(made[1]->Starting()->Value, 7);
  made[1]->Ok(std::make_shared<TestOutput>("reply"));
  made[1]->Finished();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "ok", "finished"}));
  EXPECT_EQ(cmd->Output()->Output, "reply");
  // A repeated announcement would be logged as an invalid state, so an empty error log confirms
  // there was none.
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0u);  // starting was not announced twice
}

TEST_F(LogicCmdTest, StepsOfAReplacedNetworkCmdChangeNothing) {
  auto cmd = MakeRecordedCmd();
  cmd->onOk = [](const auto&) { return OkStatus::ReExecute; };
  cmd->Execute();
  made[0]->Starting();
  made[0]->Ok(std::make_shared<TestOutput>("redirect"));

  // The first network command has been replaced, so its late error must reach neither the command,
  // the statistics nor the error service.
  made[0]->Error(Failure("late"));
  made[0]->Finished();

  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting"}));
  EXPECT_EQ(cmd->Exception(), nullptr);
  EXPECT_TRUE(statistics->Errors().empty());
  EXPECT_TRUE(errorService->Reports().empty());
  // The current one still ends the run.
  made[1]->Starting();
  made[1]->Error(Failure("down"));
  made[1]->Finished();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "error", "finished"}));
}

// After ManuallyManage the command lets go of its network command. Later calls from the transport
// are ignored, and Abort finds nothing to pass on, so "Execute" remains the last call recorded.
TEST_F(LogicCmdTest, ManuallyManagedRunIgnoresTheTransportUntilTheSubclassEndsIt) {
  auto cmd = MakeRecordedCmd();
  cmd->onOk = [](const auto&) { return OkStatus::ManuallyManage; };
  cmd->Execute();
  auto& net = *made[0];
  net.Starting();
  net.Ok(std::make_shared<TestOutput>("reply"));
  net.Error(Failure("late"));
  net.Finished();
  cmd->Abort();  // there is no network command to stop

  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting"}));
  EXPECT_TRUE(errorService->Reports().empty());
  EXPECT_EQ(net.calls.back(), "Execute");

  // The subclass now ends the run itself, and the callbacks come in the same order as in a run
  // ended by the transport.
  cmd->Ok();
  cmd->Finish();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "ok", "finished"}));
}

// The first Ok is still on the stack when the second request becomes the current one. Its
// ManuallyManage result may detach the first request but not the second, or the reply to made[1]
// would be ignored.
TEST_F(LogicCmdTest, ARunStartedAgainBeforeManuallyManageReturnsKeepsItsNewRequest) {
  auto cmd = MakeRecordedCmd();
  // The subclass hands the reply on, and the new request starts before OnOk returns, as a
  // chain that finishes on another thread and sends again would.
  cmd->onOk = [&cmd](const auto&) {
    cmd->Execute();
    return OkStatus::ManuallyManage;
  };
  cmd->Execute();
  made[0]->Starting();
  made[0]->Ok(std::make_shared<TestOutput>("first"));
  ASSERT_EQ(made.size(), 2U);

  // Replaced after the first Ok has returned, since the old hook would start yet another request
  // for the second reply.
  cmd->onOk = [](const auto&) { return OkStatus::Default; };
  made[1]->Starting();
  made[1]->Ok(std::make_shared<TestOutput>("second"));
  made[1]->Finished();
  // The nested Execute belongs to the same run for the callbacks, so "starting" appears once.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "ok", "finished"}));
  EXPECT_EQ(cmd->Output()->Output, "second");
}

TEST_F(LogicCmdTest, FailureToBuildTheInputStillDeliversStartingFirst) {
  auto cmd = MakeRecordedCmd();
  cmd->onStarting = []() -> std::shared_ptr<TestInput> {
    throw base::InvalidOperationException("no model");
  };
  cmd->Execute();
  auto& net = *made[0];
  // The exception passes through to the caller, which stands for the transport. The run has been
  // announced by then, so the failure that follows is accepted.
  EXPECT_THROW(net.Starting(), base::InvalidOperationException);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting"}));
  EXPECT_EQ(cmd->Input(), nullptr);

  // The transport reports it as the request's failure.
  net.Error(Failure("no model"));
  net.Finished();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "error", "finished"}));
}

// An exception from the hook stays inside Ok and takes the run down the error path: "ok" is not
// delivered, and Finished still ends the run.
TEST_F(LogicCmdTest, FailureWhileApplyingTheReplyTurnsTheRunIntoAFailure) {
  auto cmd = MakeRecordedCmd();
  cmd->onOk = [](const auto&) -> OkStatus { throw base::InvalidOperationException("bad reply"); };
  cmd->Execute();
  auto& net = *made[0];
  net.Starting();
  net.Ok(std::make_shared<TestOutput>("reply"));
  net.Finished();

  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "error", "finished"}));
  ASSERT_NE(base::ExceptionAs<base::InvalidOperationException>(cmd->Exception()), nullptr);
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  // The report, the log entry and the command share one exception object.
  EXPECT_EQ(reports[0].exception, cmd->Exception());
  auto logged = logs.Find(LoggingLevel::Error, "Ok() error");
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->Message, "TestLogicCmd: Ok() error");
  EXPECT_EQ(logged->Exception, cmd->Exception());
  // The reply did arrive: it counts as a success, not as a failure.
  EXPECT_EQ(statistics->OkCount(), 1);
  EXPECT_TRUE(statistics->Errors().empty());
}

TEST_F(LogicCmdTest, FailingErrorAndFinishedStepsAreLoggedAndTheCallbacksStillRun) {
  // The error step runs from the transport's Error, or from a failed Ok.
  for (bool okFails : {false, true}) {
    SCOPED_TRACE(okFails ? "failed Ok" : "Error");
    ClearSteps();
    auto cmd = MakeRecordedCmd();
    cmd->onOk = [](const auto&) -> OkStatus { throw base::InvalidOperationException("bad reply"); };
    cmd->onError = [](const auto&) { throw base::InvalidOperationException("undo failed"); };
    cmd->onFinished = [] { throw base::InvalidOperationException("cleanup failed"); };
    // Removes the entries of the previous pass, so the lookups below cannot match an old one.
    logs.Clear();
    cmd->Execute();
    // The list grows with each pass, so the newest entry is the one that belongs to this command.
    auto& net = *made.back();
    net.Starting();
    if (okFails) {
      net.Ok(std::make_shared<TestOutput>("reply"));
    } else {
      net.Error(Failure("down"));
    }
    net.Finished();

    EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "error", "finished"}));
    auto errorLog = logs.Find(LoggingLevel::Error, "Error() error");
    ASSERT_TRUE(errorLog);
    EXPECT_EQ(errorLog->Message, "TestLogicCmd: Error() error");
    // The entry carries what the error step threw, not the failure that led to it ("down" or "bad
    // reply").
    EXPECT_STREQ(base::ExceptionAs<base::InvalidOperationException>(errorLog->Exception)->what(),
                 "undo failed");
    auto finishLog = logs.Find(LoggingLevel::Error, "Finish() error");
    ASSERT_TRUE(finishLog);
    EXPECT_EQ(finishLog->Message, "TestLogicCmd: Finish() error");
  }
}

TEST_F(LogicCmdTest, SecondOkHandlerIsRejectedAndTheFirstStillRuns) {
  auto cmd = MakeCmd();
  cmd->IfOk([this] { Record("first"); });
  try {
    // The two handler forms share one slot, so a handler taking the command is refused after one
    // without arguments.
    cmd->IfOk([this](TestLogicCmd&) { Record("second"); });
    ADD_FAILURE() << "a second ok handler was accepted";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "OnOk action is already set.");
  }
  cmd->Execute();
  made[0]->Starting();
  made[0]->Ok(std::make_shared<TestOutput>("reply"));
  EXPECT_EQ(Steps(), (std::vector<std::string>{"first"}));
}

TEST_F(LogicCmdTest, AbortGoesToTheCurrentNetworkCmdAndIsHarmlessBeforeExecute) {
  auto cmd = MakeCmd();
  // No network command exists before Execute, so there is nothing to forward the call to.
  EXPECT_NO_THROW(cmd->Abort());
  cmd->Execute();
  cmd->Abort();
  EXPECT_EQ(made[0]->calls.back(), "Abort");
}

TEST_F(LogicCmdTest, CommandExecutedOnTheMainThreadGetsWorkerStepsAtTheNextDrain) {
  auto cmd = MakeRecordedCmd();
  cmd->Execute();
  made[0]->Starting();  // inside Execute's thread: at once
  std::weak_ptr<TestLogicCmd> alive = cmd;
  // From here the network command keeps the logic command alive, until its Finished on the worker.
  cmd.reset();

  // The thread holds its own reference to the network command. Joining it makes sure both steps
  // were announced before the checks below.
  std::thread([net = made[0]] {
    net->Ok(std::make_shared<TestOutput>("reply"));
    net->Finished();
  }).join();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting"}));
  EXPECT_FALSE(alive.expired());  // the queued callbacks hold it

  // Runs the waiting callbacks and then releases them, and with them the last references to the
  // command.
  PumpMainThread();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"starting", "ok", "finished"}));
  EXPECT_TRUE(alive.expired());
}

// The game's server commands.
using VelmoraInput = VelmoraCmdInput<int>;
using VelmoraOutput = VelmoraCmdOutput<>;
using VelmoraNetworkCmd = test::FakeNetworkCmd<VelmoraInput, VelmoraOutput>;

// A server command whose Prepare result is fixed by the test. The base class turns that result
// into the outputCached argument of OnStarting.
class UseBedCmd : public VelmoraLogicCmd<VelmoraInput, VelmoraOutput, UseBedCmd> {
 public:
  UseBedCmd(std::vector<std::shared_ptr<VelmoraNetworkCmd>>& made, PrepareStatus prepared)
      : _made(made), _prepared(prepared) {
    // SetUrl can be chained with the derived class's SetServerMethod. The server method also
    // serves as the command's tag.
    SetUrl("https://segment.test/segment.ashx").SetServerMethod("Scene.UseBed");
  }

  using VelmoraLogicCmd::SetServerMethod;

 protected:
  using VelmoraLogicCmd::OnStarting;

  std::shared_ptr<INetworkCmd> CreateNetworkCmd() override {
    _made.push_back(std::make_shared<VelmoraNetworkCmd>(shared_from_this()));
    return _made.back();
  }
  PrepareStatus Prepare() override { return _prepared; }
  // Overrides the form that receives the prepared request data. The using-declaration above keeps
  // the base class's other overloads visible, which this one would otherwise hide.
  std::shared_ptr<VelmoraInput> OnStarting(const std::string& url, const std::string& serverMethod,
                                           const std::string& httpMethod,
                                           bool outputCached) override {
    return std::make_shared<VelmoraInput>(3, url, serverMethod, httpMethod, outputCached);
  }
  OkStatus OnOk(const std::shared_ptr<VelmoraOutput>&) override { return OkStatus::Default; }

 private:
  std::vector<std::shared_ptr<VelmoraNetworkCmd>>& _made;
  PrepareStatus _prepared;
};

TEST_F(LogicCmdTest, VelmoraCommandBuildsItsInputFromPrepareAndIsTaggedByItsServerMethod) {
  using Status = UseBedCmd::PrepareStatus;
  // Declared outside the loop because the commands refer to it, and it has to outlive them.
  std::vector<std::shared_ptr<VelmoraNetworkCmd>> velmoraMade;
  for (Status prepared : {Status::Nothing, Status::OutputCached}) {
    auto cmd = std::make_shared<UseBedCmd>(velmoraMade, prepared);
    EXPECT_EQ(cmd->Tag(), "Scene.UseBed");
    cmd->Execute();
    auto& net = *velmoraMade.back();
    EXPECT_EQ(net.Tag(), "Scene.UseBed");

    auto input = net.Starting();
    // OutputCached gives true and Nothing gives false; the other fields are the same in both
    // passes.
    EXPECT_EQ(input->IsOutputCached, prepared == Status::OutputCached);
    EXPECT_EQ(input->ServerMethod, "Scene.UseBed");
    EXPECT_EQ(input->Url, "https://segment.test/segment.ashx");
    EXPECT_EQ(input->HttpMethod, "POST");
    EXPECT_EQ(input->Value, 3);

    net.Error(Failure("down"));
    // Reports add up over the two passes, so the last one is the one to check.
    EXPECT_EQ(errorService->Reports().back().source, ErrorSource::Game("Scene.UseBed"));
    net.Finished();
  }
  try {
    // The constructor has already set a valid method, so the exception comes from this call. The
    // command is not executed and adds nothing to the list.
    std::make_shared<UseBedCmd>(velmoraMade, Status::Nothing)->SetServerMethod("");
    ADD_FAILURE() << "an empty server method was accepted";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "serverMethod");
  }
}

}  // namespace
}  // namespace core
