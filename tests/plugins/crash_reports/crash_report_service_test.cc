/*
 * Drives the crash report service between the logging system and a recording reporter, and checks
 * what arrives, in which order and on which thread. Log lines become breadcrumbs, and errors and
 * logged exceptions also become reports. Calls made on the main thread reach the reporter at once,
 * while those from other threads wait in the fake main-thread queue until a test drains it. The
 * service listens between Start and Stop, and the fixture stops it after a test that left it
 * running.
 */
#include "plugins/crash_reports/crash_report_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "logging/engine_logger.h"
#include "logging/log_manager.h"
#include "support/console_errors.h"
#include "support/fake_main_thread.h"
#include "support/recording_crash_reporter.h"
#include "support/scoped_service.h"

namespace plugins {
namespace {

using test_support::RecordingCrashReporter;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

class CrashReportServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logging::LogManager::TryInitializeDefault();
    logging::LogManager::Enable(true);
  }
  // The breadcrumb event is static, so a service left listening would also hear the lines of later
  // tests.
  void TearDown() override {
    if (started) service->Uninitialize().Wait();
  }

  // The flag is set after the wait, so an initialisation that throws is not undone in TearDown.
  void Start() {
    service->Initialize().Wait();
    started = true;
  }
  void Stop() {
    service->Uninitialize().Wait();
    started = false;
  }

  logging::ILog& log = logging::LogManager::GetLogger("CrashReportTest");
  std::shared_ptr<RecordingCrashReporter> reporter = std::make_shared<RecordingCrashReporter>();
  std::shared_ptr<CrashReportService> service = std::make_shared<CrashReportService>(reporter);
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> mainThreadEvents =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  bool started = false;

 private:
  // Declared after mainThreadEvents, which it registers, so the queue exists before it is
  // installed and is still there when it is taken out.
  core::test::ScopedService<core::IMainThreadEvents> _mainThreadSlot{mainThreadEvents};
};

TEST_F(CrashReportServiceTest, AWarningIsABreadcrumbAndAnErrorAlsoAOneLineReport) {
  Start();
  log.Warn("low on disk");
  ASSERT_EQ(reporter->Texts("Log").size(), 1u);
  EXPECT_THAT(reporter->Texts("Log")[0], HasSubstr("low on disk"));
  EXPECT_THAT(reporter->Texts("Log")[0], HasSubstr("[CrashReportTest]"));
  EXPECT_TRUE(reporter->Texts("RecordException").empty());

  log.Error("save failed");
  EXPECT_THAT(reporter->Texts("RecordException"), ElementsAre("UnitedException: save failed\n"));
  // The error's own line reached the reporter before its report.
  const auto calls = reporter->Calls();
  // One call for the warning, then two for the error: its breadcrumb and its report.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].operation, "Log");
  EXPECT_THAT(calls[1].texts[0], HasSubstr("save failed"));
  EXPECT_EQ(calls[2].operation, "RecordException");
}

TEST_F(CrashReportServiceTest, AnExceptionWithAnInnerOneGivesThreeLinesAndTheirTraces) {
  Start();
  const auto inner = std::make_exception_ptr(base::IOException("disk full"));
  try {
    // Thrown rather than just made, so that the logger is handed an exception in flight, with the
    // inner one nested in it.
    throw core::LogicException(3, "cannot save", inner);
  } catch (...) {
    log.Error("Logger: crash", std::current_exception());
  }
  const auto calls = reporter->Calls();
  const auto report = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
    return call.operation == "RecordException";
  });
  ASSERT_NE(report, calls.end());
  // The first text holds one line per level, from the logged message through the exception to its
  // inner one; the second holds the traces.
  EXPECT_EQ(
      report->texts[0],
      "UnitedException: Logger: crash\nLogicException: cannot save\nIOException: disk full\n");
  EXPECT_THAT(report->texts[1], HasSubstr("   at "));
}

// Each phase uses its own values, Loading, Home and Gone, so a call that slipped through would
// show which phase it came from.
TEST_F(CrashReportServiceTest, NothingReachesTheReporterOutsideItsInitialisation) {
  service->SetKeyValue("CurrentScene", "Loading");
  service->SetUserId("um1");
  log.Error("before");
  Start();
  service->SetKeyValue("CurrentScene", "Home");
  service->SetUserId("um7");
  Stop();
  log.Error("after");
  service->SetKeyValue("CurrentScene", "Gone");
  service->LogException(std::make_exception_ptr(base::IOException("late")));
  // Calls made while the service is stopped are dropped, not queued for a later start.
  EXPECT_EQ(mainThreadEvents->Pending(), 0u);

  const auto calls = reporter->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "SetCustomKey");
  EXPECT_THAT(calls[0].texts, ElementsAre("CurrentScene", "Home"));
  EXPECT_EQ(calls[1].operation, "SetUserId");
  EXPECT_THAT(calls[1].texts, ElementsAre("um7"));
}

TEST_F(CrashReportServiceTest, OffTheMainThreadEveryCallWaitsForTheFrameUnderItsTag) {
  Start();
  std::thread([&] {
    service->SetUserId("um7");
    service->SetKeyValue("CurrentWindow", "AdminForm");
    for (int i = 0; i < 5; ++i) log.InfoFormat("line {0}", i);
    log.Error("broken");
    service->LogException(std::make_exception_ptr(base::IOException("handled")));
  }).join();
  EXPECT_TRUE(reporter->Calls().empty());
  // The breadcrumbs of the whole burst wait for one drain.
  EXPECT_THAT(mainThreadEvents->PendingTags(),
              ElementsAre("CrashReportService.SetUserId", "CrashReportService.SetKeyValue",
                          "CrashReportService.OnBreadcrumbAdded", "CrashReportService.Log",
                          "CrashReportService.Log"));
  mainThreadEvents->Drain();
  const auto calls = reporter->Calls();
  // The user id, the key, six breadcrumbs and two reports make ten.
  ASSERT_EQ(calls.size(), 10u);
  // The calls were made on the other thread but must run on the one that drains.
  for (const auto& call : calls) EXPECT_EQ(call.thread, std::this_thread::get_id());
  EXPECT_THAT(reporter->Texts("Log")[0], HasSubstr("line 0"));
  EXPECT_THAT(reporter->Texts("Log")[5], HasSubstr("broken"));
  // An exception logged without a message of its own gives its text to the first line too, so
  // "handled" appears twice.
  EXPECT_THAT(
      reporter->Texts("RecordException"),
      ElementsAre("UnitedException: broken\n", "UnitedException: handled\nIOException: handled\n"));
  EXPECT_TRUE(mainThreadEvents->Failures().empty());
}

TEST_F(CrashReportServiceTest, LinesFromManyThreadsKeepTheirOrderPerThread) {
  Start();
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) log.InfoFormat("thread {0} line {1};", t, i);
    });
  }
  // These drains run while the threads may still be writing, so taking lines out overlaps with
  // adding them. The drain after the joins collects what is left.
  for (int drained = 0; drained < 50; ++drained) mainThreadEvents->Drain();
  for (auto& thread : threads) thread.join();
  mainThreadEvents->Drain();

  const auto lines = reporter->Texts("Log");
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  // next[t] is the line number expected from thread t. Threads may interleave freely, but a lost,
  // repeated or swapped line breaks the count of its own thread.
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : lines) {
    for (int t = 0; t < kThreads; ++t) {
      const std::string prefix = "thread " + std::to_string(t) + " line ";
      const auto at = line.find(prefix);
      if (at == std::string::npos) continue;
      // stoi stops at the semicolon that ends the number in the logged text.
      EXPECT_EQ(std::stoi(line.substr(at + prefix.size())), next[t]) << line;
      ++next[t];
    }
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kLines));
}

TEST_F(CrashReportServiceTest, AFailingReporterGoesToTheConsoleAndIsNotReportedAgain) {
  Start();
  test_support::ConsoleErrors console;
  reporter->FailOn("RecordException");
  log.Error("first");
  mainThreadEvents->Drain();
  EXPECT_TRUE(reporter->Texts("RecordException").empty());
  // The service catches the failure itself and writes it to the console. Writing it to the log as
  // an error would ask for another report and fail again.
  EXPECT_THAT(console.Errors(), ElementsAre("CrashReportService.Log failed: reporter down"));
  // Its failure made no further log line, so no further report was tried.
  EXPECT_EQ(reporter->Texts("Log").size(), 1u);
  EXPECT_EQ(mainThreadEvents->Pending(), 0u);
  EXPECT_TRUE(mainThreadEvents->Failures().empty());
}

TEST_F(CrashReportServiceTest, AnEmptyLineIsTheBreadcrumbEmptyAndARestartListensAgain) {
  Start();
  // Raised on the event itself, because a line written through log also carries the logger's name
  // and would not be empty.
  logging::EngineLogger::BreadcrumbAdded.Raise("", logging::LoggingLevel::Info);
  Stop();
  Start();
  log.Info("again");
  const auto lines = reporter->Texts("Log");
  // Two lines, one from each run: a subscription left over from the first run would deliver
  // "again" twice.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "empty");
  EXPECT_THAT(lines[1], HasSubstr("again"));
}

TEST_F(CrashReportServiceTest, TheMainThreadQueueIsRequired) {
  // Puts a null service over the queue that the fixture registered, for the length of this test.
  core::test::ScopedService<core::IMainThreadEvents> none{nullptr};
  try {
    service->Initialize().Wait();
    // Reached when the start wrongly succeeds; TearDown then still stops the service.
    started = true;
    FAIL() << "started";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find IMainThreadEvents service.");
  }
}

}  // namespace
}  // namespace plugins
