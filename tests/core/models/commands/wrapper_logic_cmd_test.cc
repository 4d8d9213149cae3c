#include "core/models/commands/wrapper_logic_cmd.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "support/fake_error_classifier.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"

namespace core {
namespace {

using logging::LoggingLevel;
using test::FakeErrorClassifier;
using test::FakeMainThread;
using test::FakeMainThreadEvents;
using test::RecordingLogicCmdErrorService;
using test::ScopedService;

// What the classifier of these tests takes for a connection failure; rule violations are
// LogicExceptions.
class ConnectionFailure : public base::Exception {
  using base::Exception::Exception;
};

// A local command whose body the test writes.
class TestWrapperCmd : public WrapperLogicCmd<> {
 public:
  TestWrapperCmd() : WrapperLogicCmd("TestWrapperCmd") {}

  std::function<void(TestWrapperCmd&)> body = [](TestWrapperCmd& cmd) {
    cmd.Notifier().OnStarting();
    cmd.Notifier().OnOk();
    cmd.Notifier().OnFinished();
  };

  using WrapperLogicCmd::Notifier;

 protected:
  void Start() override { body(*this); }
};

// A command with an input and an output: the output is the input's text.
class ToTextCmd : public WrapperLogicCmd<int, std::string> {
 public:
  explicit ToTextCmd(int input) : WrapperLogicCmd("ToTextCmd") { SetInput(input); }

 protected:
  void Start() override {
    Notifier().OnStarting();
    SetOutput(std::to_string(Input()));
    Notifier().OnOk();
    Notifier().OnFinished();
  }
};

// The fluent setters return the generic base.
static_assert(std::is_same_v<decltype(std::declval<ToTextCmd&>().IfOk([] {})),
                             WrapperLogicCmd<int, std::string>&>);
static_assert(std::is_same_v<decltype(std::declval<TestWrapperCmd&>().SwitchNotifierToSyncMode()),
                             WrapperLogicCmd<>&>);

class WrapperLogicCmdTest : public ::testing::Test {
 protected:
  WrapperLogicCmdTest() {
    classifier->isLogicError = FakeErrorClassifier::Is<LogicException>();
    classifier->isConnectionError = FakeErrorClassifier::Is<ConnectionFailure>();
  }

  // A command whose callbacks record the steps; the error callback notes whether the failure was
  // already recorded.
  std::shared_ptr<TestWrapperCmd> MakeRecordedCmd() {
    auto cmd = std::make_shared<TestWrapperCmd>();
    cmd->IfStarting([this] { steps.push_back("starting"); })
        .IfOk([this] { steps.push_back("ok"); })
        .IfError([this](WrapperLogicCmd<>& c) {
          steps.push_back(c.Exception() ? "error" : "error without exception");
        })
        .IfFinished([this](WrapperLogicCmd<>&) { steps.push_back("finished"); });
    return cmd;
  }

  std::shared_ptr<FakeMainThread> mainThread = std::make_shared<FakeMainThread>();
  std::shared_ptr<FakeMainThreadEvents> events = std::make_shared<FakeMainThreadEvents>(mainThread);
  std::shared_ptr<RecordingLogicCmdErrorService> errorService =
      std::make_shared<RecordingLogicCmdErrorService>();
  std::shared_ptr<FakeErrorClassifier> classifier = std::make_shared<FakeErrorClassifier>();
  test_support::LogCapture logs;
  // Recorded on the main thread: callbacks of a worker's run are queued to it.
  std::vector<std::string> steps;

 private:
  ScopedService<IMainThread> _mainThreadSlot{mainThread};
  ScopedService<IMainThreadEvents> _eventsSlot{events};
  ScopedService<ILogicCmdErrorService> _errorServiceSlot{errorService};
  ScopedService<IErrorClassifier> _classifierSlot{classifier};
};

TEST_F(WrapperLogicCmdTest, SuccessfulBodyDeliversStartingOkFinishedAndReportsNothing) {
  auto cmd = MakeRecordedCmd();
  cmd->Execute();

  EXPECT_EQ(steps, (std::vector<std::string>{"starting", "ok", "finished"}));
  EXPECT_FALSE(cmd->Exception());
  EXPECT_TRUE(errorService->Reports().empty());
  EXPECT_TRUE(logs.Logs().empty());
}

TEST_F(WrapperLogicCmdTest, FailureAfterStartingIsDeliveredLoggedByItsClassAndReported) {
  struct Case {
    const char* name;
    std::exception_ptr failure;
    ErrorHandlePolicy policy;
    LoggingLevel level;
  };
  const Case cases[] = {
      {"rule violation", std::make_exception_ptr(LogicException("not enough gold")),
       ErrorHandlePolicy::Default, LoggingLevel::Warn},
      {"connection failure", std::make_exception_ptr(ConnectionFailure("reset")),
       ErrorHandlePolicy::Silent, LoggingLevel::Error},
      {"other failure", std::make_exception_ptr(base::InvalidOperationException("broken")),
       ErrorHandlePolicy::Default, LoggingLevel::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::LogCapture caseLogs;
    std::vector<std::string> delivered;
    auto cmd = std::make_shared<TestWrapperCmd>();
    cmd->IfError([&](WrapperLogicCmd<>& x) {
         delivered.push_back(x.Exception() == c.failure ? "error" : "error without exception");
       })
        .IfFinished([&] { delivered.push_back("finished"); })
        .SetErrorPolicy(c.policy);
    cmd->body = [&](TestWrapperCmd& x) {
      x.Notifier().OnStarting();
      std::rethrow_exception(c.failure);
    };
    auto reportsBefore = errorService->Reports().size();

    EXPECT_NO_THROW(cmd->Execute());

    EXPECT_EQ(delivered, (std::vector<std::string>{"error", "finished"}));
    EXPECT_EQ(cmd->Exception(), c.failure);
    auto logged = caseLogs.Logs();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].Level, c.level);
    EXPECT_EQ(logged[0].Message, "TestWrapperCmd: error on Execute");
    EXPECT_EQ(logged[0].Exception, c.failure);
    auto reports = errorService->Reports();
    ASSERT_EQ(reports.size(), reportsBefore + 1);
    EXPECT_EQ(reports.back().source, ErrorSource::Game("TestWrapperCmd"));
    EXPECT_EQ(reports.back().exception, c.failure);
    EXPECT_EQ(reports.back().policy, c.policy);
  }
}

TEST_F(WrapperLogicCmdTest, FailureBeforeStartingDeliversNothingButIsStillLoggedAndReported) {
  auto cmd = MakeRecordedCmd();
  auto failure = std::make_exception_ptr(LogicException("locked"));
  cmd->body = [&](TestWrapperCmd&) { std::rethrow_exception(failure); };
  cmd->Execute();

  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(cmd->Exception(), failure);
  // The notifier rejects both announcements from Inactive.
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "TestWrapperCmd: invalid command state Inactive, OnError() expected "
                            "Active"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "TestWrapperCmd: invalid command state Inactive, OnFinished() expected "
                            "Finishing"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "TestWrapperCmd: error on Execute"));
  ASSERT_EQ(errorService->Reports().size(), 1u);
  EXPECT_EQ(errorService->Reports()[0].exception, failure);
}

TEST_F(WrapperLogicCmdTest, WorkerRunOfAMainThreadCommandDeliversAtTheNextDrainWithTheException) {
  auto cmd = MakeRecordedCmd();  // created on the main thread
  cmd->body = [](TestWrapperCmd& x) {
    x.Notifier().OnStarting();
    throw LogicException("not enough gold");
  };
  std::thread([&] { cmd->Execute(); }).join();
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(errorService->Reports().size(), 1u);

  events->Drain();
  EXPECT_EQ(steps, (std::vector<std::string>{"starting", "error", "finished"}));
}

TEST_F(WrapperLogicCmdTest, TagIsTheCommandNameAndAbortIsNotSupported) {
  auto cmd = std::make_shared<TestWrapperCmd>();
  EXPECT_EQ(cmd->Tag(), "TestWrapperCmd");
  EXPECT_THROW(cmd->Abort(), base::NotSupportedException);
}

TEST_F(WrapperLogicCmdTest, ConstructionRequiresTheClassifierAndTheErrorService) {
  {
    ScopedService<IErrorClassifier> none(nullptr);
    try {
      std::make_shared<TestWrapperCmd>();
      ADD_FAILURE() << "constructed without a classifier";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), "Couldn't find IErrorClassifier service.");
    }
  }
  ScopedService<ILogicCmdErrorService> none(nullptr);
  EXPECT_THROW(std::make_shared<TestWrapperCmd>(), base::InvalidOperationException);
}

TEST_F(WrapperLogicCmdTest, InputAndOutputAreHeldByTheCommand) {
  auto cmd = std::make_shared<ToTextCmd>(42);
  std::string seenByOk;
  cmd->IfOk([&](WrapperLogicCmd<int, std::string>& x) { seenByOk = x.Output(); }).Execute();

  EXPECT_EQ(cmd->Input(), 42);
  EXPECT_EQ(seenByOk, "42");
}

}  // namespace
}  // namespace core
