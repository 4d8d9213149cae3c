/*
 * Follows log calls from LogManager's named loggers through formatting to the places an entry ends
 * up: the LogAdded and BreadcrumbAdded events, the engine console and LogCapture. The level
 * switches, the events and the frame provider are process-wide, so the fixture restores the
 * settings its tests change and freezes the clock to make entries comparable as whole strings. The
 * tests without the fixture run on the real clock and cover replacing the manager, concurrent use
 * and failures in pool jobs.
 */
#include "logging/engine_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "base/reset_event.h"
#include "base/thread_pool.h"
#include "base/type_name.h"
#include "logging/log_manager.h"
#include "platform/engine/console.h"
#include "support/log_capture.h"

// External linkage and no inlining: the frame must be named in the logged call stack.
namespace logging_test {
// Makes one plain and one formatted call, because the two take different ways into the logger and
// both must still report this function as the first frame.
[[gnu::noinline]] void WarnFromHelper(logging::ILog& log) {
  log.Warn("from helper");
  log.WarnFormat("{0} helper", "formatted");
}
}  // namespace logging_test

namespace logging {
namespace {

using test_support::LogCapture;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Restores the process-wide logging state a test changes.
class EngineLoggerTest : public ::testing::Test {
 protected:
  // Installing the default manager turns the levels on, so it has to happen before a test body
  // switches any of them off.
  void SetUp() override { LogManager::TryInitializeDefault(); }
  void TearDown() override {
    LogManager::Enable(true);
    EngineLogger::EngineDebugLogEnabled = false;
    EngineLogger::FrameInfoProvider = nullptr;
  }

  // 12:04:05.123 local time for every entry.
  base::ScopedClockOverride _clock{
      base::Ticks{0}, base::DateTime(2024, 5, 6, 10, 4, 5, 123).Ticks(), std::chrono::hours(2)};
  // Members are built before SetUp runs, so entries are collected from the very start of a test.
  LogCapture _capture;
};

// Text for FrameInfoProvider; it appears in the header after a bar, between the time and the
// logger's name.
std::string FrameSeven() { return "frame 7"; }
// An empty frame text drops the bar as well, leaving the same header as with no provider.
std::string NoFrame() { return ""; }

TEST_F(EngineLoggerTest, EntryLayout) {
  ILog& log = LogManager::GetLogger("GameApp");
  log.Info("Initializing.");
  EngineLogger::FrameInfoProvider = &FrameSeven;
  LogContext player{"Player"};
  log.Debug("with context", nullptr, &player);
  EngineLogger::FrameInfoProvider = &NoFrame;
  // A context without a name adds no ".GO" line to the entry.
  LogContext unnamed;
  log.Debug("unnamed context", nullptr, &unnamed);
  auto logs = _capture.Logs();
  ASSERT_EQ(logs.size(), 3u);
  // The overridden clock stands at 10:04:05.123 and its offset is two hours, which gives
  // 12:04:05.123.
  EXPECT_EQ(logs[0].Entry, "12:04:05.123 - [GameApp]\nInitializing.\n");
  EXPECT_EQ(logs[1].Entry, "12:04:05.123 | frame 7 - [GameApp]\n.GO - {Player}\nwith context\n");
  EXPECT_EQ(logs[2].Entry, "12:04:05.123 - [GameApp]\nunnamed context\n");
  EXPECT_EQ(logs[0].Message, "Initializing.");
  EXPECT_EQ(logs[0].Level, LoggingLevel::Info);
}

TEST_F(EngineLoggerTest, ExceptionFollowsExactlyOneEmptyLine) {
  auto error = std::make_exception_ptr(std::runtime_error("disk full"));
  LogManager::GetLogger("Saver").Info("save failed", error);
  auto logs = _capture.Logs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].Entry,
            "12:04:05.123 - [Saver]\nsave failed\n\nstd::runtime_error: disk full\n");
  EXPECT_EQ(logs[0].Exception, error);
}

TEST_F(EngineLoggerTest, FormatFormsTakeTheExceptionToo) {
  auto error = std::make_exception_ptr(std::runtime_error("disk full"));
  ILog& log = LogManager::GetLogger("Saver");
  // In the format forms the exception comes first and takes no placeholder, so {0} is "slot" and
  // {1:00} pads 3 to "03".
  log.InfoFormat(error, "save of {0} failed after {1:00} tries", "slot", 3);
  log.InfoFormat(nullptr, "no {0}", "exception");
  auto logs = _capture.Logs();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].Entry,
            "12:04:05.123 - [Saver]\nsave of slot failed after 03 tries\n\n"
            "std::runtime_error: disk full\n");
  EXPECT_EQ(logs[0].Exception, error);
  EXPECT_EQ(logs[1].Message, "no exception");
  EXPECT_EQ(logs[1].Exception, nullptr);
}

TEST_F(EngineLoggerTest, WarnAndErrorEndWithTheCallersStack) {
  ILog& log = LogManager::GetLogger("Stacks");
  log.Debug("d");
  log.Info("i");
  logging_test::WarnFromHelper(log);
  log.Error("e", std::make_exception_ptr(base::InvalidOperationException("bad state")));
  auto logs = _capture.Logs();
  // In order: "d", "i", the helper's two warnings and "e". Indexes 2 and 3 below are therefore the
  // warnings and 4 is the error.
  ASSERT_EQ(logs.size(), 5u);
  EXPECT_EQ(logs[0].Entry.find("Logged"), std::string::npos);
  EXPECT_EQ(logs[1].Entry.find("Logged"), std::string::npos);

  // The stack starts at the caller, whichever logging call it made.
  for (size_t i : {2u, 3u}) {
    const std::string& entry = logs[i].Entry;
    const std::string head = "12:04:05.123 - [Stacks]\n" + logs[i].Message + "\n\nLogged\n   at ";
    ASSERT_THAT(entry, StartsWith(head));
    // The head ends just after "   at ", so the text from there to the next line break is the
    // first frame.
    std::string firstFrame = entry.substr(head.size(), entry.find('\n', head.size()) - head.size());
    EXPECT_THAT(firstFrame, HasSubstr("logging_test::WarnFromHelper"));
    EXPECT_EQ(entry.back(), '\n');
  }
  EXPECT_EQ(logs[3].Message, "formatted helper");

  // The exception's own stack follows its message directly; the stack of the logging call comes
  // after it, under "Logged".
  EXPECT_THAT(logs[4].Entry,
              HasSubstr("\ne\n\nbase::InvalidOperationException: bad state\n   at "));
  EXPECT_THAT(logs[4].Entry, HasSubstr("\n\nLogged\n   at "));
  // Frames of the logging code itself must not show up, or the caller would no longer be the first
  // thing a reader sees.
  EXPECT_THAT(logs[4].Entry, ::testing::Not(HasSubstr("at logging::")));
}

// Debug and Info raise LogAdded before BreadcrumbAdded, while Warn and Error raise the breadcrumb
// first. Handlers that depend on one event having come before the other must take the level into
// account.
TEST_F(EngineLoggerTest, EventOrderDependsOnTheLevel) {
  std::vector<std::string> order;
  auto logAdded = EngineLogger::LogAdded.SubscribeScoped(
      [&](const std::string& message, LoggingLevel, const std::exception_ptr&) {
        order.push_back("log:" + message);
      });
  auto crumbAdded = EngineLogger::BreadcrumbAdded.SubscribeScoped(
      [&](const std::string& entry, LoggingLevel level) {
        // The last part is 1 when the header is found in the text: a breadcrumb carries the whole
        // entry, whereas LogAdded carries the bare message.
        order.push_back("crumb:" + std::string(ToString(level)) + ":" +
                        std::to_string(entry.find(" - [Order]") != std::string::npos));
      });
  ILog& log = LogManager::GetLogger("Order");
  log.Debug("d");
  log.Info("i");
  log.Warn("w");
  log.Error("e");
  logAdded.Reset();
  crumbAdded.Reset();
  EXPECT_EQ(order, (std::vector<std::string>{"log:d", "crumb:Debug:1", "log:i", "crumb:Info:1",
                                             "crumb:Warn:1", "log:w", "crumb:Error:1", "log:e"}));
}

// Counts how often it is turned into text.
struct CountingArg {
  // A pointer, so that copies of the argument made on the way to the formatter still add to the
  // one counter in the test.
  int* formatted;
  std::string ToString() const {
    ++*formatted;
    return "x";
  }
};

TEST_F(EngineLoggerTest, DisabledLevelsDoNotFormat) {
  ILog& log = LogManager::GetLogger("Quiet");
  int formatted = 0;
  LogManager::IsDebugEnabled = false;
  // The level check must come before any formatting, otherwise a disabled call would still pay for
  // turning its arguments into text.
  log.DebugFormat(base::RuntimeFormat("{0} {1:bad"), CountingArg{&formatted},
                  1);  // never formatted
  // Here the Info level is on and only the logger's own switch is off; either one is enough to
  // skip the formatting.
  log.SetEnabled(false);
  log.InfoFormat("{0}", CountingArg{&formatted});
  log.SetEnabled(true);
  EXPECT_EQ(formatted, 0);
  EXPECT_EQ(_capture.Logs().size(), 0u);

  log.InfoFormat("{0} and {1:00}", CountingArg{&formatted}, 7);
  // One conversion for the call, even though the resulting message is used for more than one
  // receiver.
  EXPECT_EQ(formatted, 1);
  EXPECT_TRUE(_capture.Contains(LoggingLevel::Info, "x and 07"));
}

TEST_F(EngineLoggerTest, FailuresInsideLoggingAreReportedNotThrown) {
  ILog& log = LogManager::GetLogger("Faulty");
  auto throwing = EngineLogger::LogAdded.SubscribeScoped(
      [](const std::string&, LoggingLevel, const std::exception_ptr&) {
        throw std::runtime_error("handler broke");
      });
  ::testing::internal::CaptureStderr();
  log.WarnFormat(base::RuntimeFormat("{0"), 1);  // malformed: dropped
  log.Warn("still delivered");  // the throwing LogAdded handler does not stop the breadcrumb
  std::string err = ::testing::internal::GetCapturedStderr();
  throwing.Reset();

  EXPECT_THAT(err, HasSubstr("formatting \"{0\" failed: base::FormatException"));
  EXPECT_THAT(err, HasSubstr("a LogAdded handler failed: std::runtime_error: handler broke"));
  auto logs = _capture.Logs();
  // The malformed call delivers nothing at all, while the warning after it arrives through the
  // breadcrumb, although the LogAdded handler threw.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_THAT(logs[0].Entry, HasSubstr("still delivered"));
}

TEST_F(EngineLoggerTest, SameNameIsOneLoggerAndDisablingItSilencesEveryUser) {
  ILog& first = LogManager::GetLogger("Shared");
  ILog& second = LogManager::GetLogger("Shared");
  EXPECT_EQ(&first, &second);
  // The typed form looks the logger up by the type's short name, without its namespaces, so it
  // shares the logger with anyone who asks for that name.
  EXPECT_EQ(&LogManager::GetLogger<EngineLoggerTest>(), &LogManager::GetLogger("EngineLoggerTest"));
  EXPECT_EQ(base::ShortTypeName<EngineLoggerTest>(), "EngineLoggerTest");

  // Acts on the one logger behind the name, so references handed out earlier are silenced too.
  LogManager::Disable("Shared");
  EXPECT_FALSE(second.IsEnabled());
  first.Error("silenced");
  LogManager::Enable("Shared");
  second.Error("heard");
  EXPECT_EQ(_capture.Count(LoggingLevel::Error), 1u);
  EXPECT_TRUE(_capture.Contains(LoggingLevel::Error, "heard"));

  const std::array<std::string_view, 2> names = {"One", "Two"};
  LogManager::Disable(names);
  EXPECT_FALSE(LogManager::GetLogger("One").IsEnabled());
  EXPECT_FALSE(LogManager::GetLogger("Two").IsEnabled());
  // The two loggers are shared by name and outlive this test, so they are switched on again.
  LogManager::Enable(true, names);
  EXPECT_TRUE(LogManager::GetLogger("Two").IsEnabled());
}

TEST_F(EngineLoggerTest, LevelSwitchesFilterEngineLoggers) {
  ILog& log = LogManager::GetLogger("Levels");
  // Without a name this turns off the level switches, not a particular logger.
  LogManager::Disable();
  for (auto level :
       {LoggingLevel::Debug, LoggingLevel::Info, LoggingLevel::Warn, LoggingLevel::Error}) {
    EXPECT_FALSE(log.IsLevelEnabled(level));
  }
  // The switches are independent: with only this one on, "off" at Info is dropped and "on" at Warn
  // passes.
  LogManager::IsWarnEnabled = true;
  log.Info("off");
  log.Warn("on");
  auto logs = _capture.Logs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].Message, "on");
}

TEST_F(EngineLoggerTest, EngineConsoleGetsEntriesWhenEnabled) {
  std::vector<std::pair<platform::engine::ConsoleMessageType, std::string>> lines;
  auto logged = platform::engine::Console::MessageLogged.SubscribeScoped(
      [&](platform::engine::ConsoleMessageType type, const std::string& text) {
        lines.emplace_back(type, text);
      });
  ILog& log = LogManager::GetLogger("Console");
  log.Info("not yet");
  // Until this is set the console gets nothing, which is why "not yet" is missing from the three
  // lines counted below.
  EngineLogger::EngineDebugLogEnabled = true;
  ::testing::internal::CaptureStderr();
  log.Debug("d");
  log.Warn("w");
  log.Error("e");
  std::string err = ::testing::internal::GetCapturedStderr();
  logged.Reset();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].first, platform::engine::ConsoleMessageType::Log);
  EXPECT_EQ(lines[0].second, "12:04:05.123 - [Console]\nd\n");
  EXPECT_EQ(lines[1].first, platform::engine::ConsoleMessageType::Warning);
  EXPECT_EQ(lines[2].first, platform::engine::ConsoleMessageType::Error);
  // An entry already ends in a line break and standard error gets one more, so entries there are
  // separated by an empty line.
  EXPECT_THAT(err, HasSubstr("12:04:05.123 - [Console]\nd\n\n"));
}

// Runs without the fixture and its clock, so only the shape of the time can be checked.
TEST(EngineLoggerRealClockTest, EntryStartsWithTheLocalTime) {
  LogCapture capture;
  LogManager::GetLogger("Clock").Info("tick");
  auto logs = capture.Logs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_TRUE(
      std::regex_match(logs[0].Entry, std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d - \[Clock\]\ntick\n)")))
      << logs[0].Entry;
}

TEST(LogManagerTest, ReplacedManagersKeepTheirLoggers) {
  ILog& before = LogManager::GetLogger("Kept");
  LogManager::Disable();
  // A new manager hands out loggers of its own, so the same name gives a different object
  // afterwards. The reference taken before stays usable, and callers may keep it across the swap.
  LogManager::Initialize(std::make_shared<EngineLogManager>());
  EXPECT_FALSE(LogManager::IsInfoEnabled.load());  // installing leaves the switches alone
  LogManager::Enable();
  ILog& after = LogManager::GetLogger("Kept");
  EXPECT_NE(&before, &after);
  // Entries of the old logger arrive here too, because the events belong to EngineLogger as a
  // whole and not to one manager.
  LogCapture capture;
  before.Info("old logger still works");
  EXPECT_TRUE(capture.Contains(LoggingLevel::Info, "old logger still works"));

  // After null there is no manager until the next GetLogger call, which installs the default one
  // and turns the levels on. That undoes the Disable in between, so the Debug entry gets through.
  LogManager::Initialize(nullptr);
  LogManager::Disable();
  LogManager::GetLogger("Kept").Debug("default again");  // the default install turns levels on
  EXPECT_TRUE(LogManager::IsDebugEnabled.load());
  EXPECT_TRUE(capture.Contains(LoggingLevel::Debug, "default again"));
}

TEST(LogManagerTest, ConcurrentUseSharesLoggers) {
  LogCapture capture;
  // Sized up front and never grown, so each thread can write its own slot without a lock.
  std::vector<ILog*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] {
      for (int k = 0; k < 50; ++k) {
        ILog& log = LogManager::GetLogger("Busy");
        seen[i] = &log;
        log.InfoFormat("{0}:{1}", static_cast<int>(i), k);
      }
    });
  }
  // The joins must come before seen and the captured entries are read, since the threads write to
  // both.
  for (auto& t : threads) t.join();
  for (ILog* log : seen) EXPECT_EQ(log, seen[0]);
  auto logs = capture.Logs();
  // Eight threads with 50 entries each make 400, so none was lost or doubled.
  EXPECT_EQ(logs.size(), 400u);
  // Header and message of one entry must belong together, even with eight threads writing through
  // the same logger.
  for (const auto& log : logs) EXPECT_THAT(log.Entry, HasSubstr("- [Busy]\n" + log.Message + "\n"));
}

TEST(LogManagerTest, DefaultLoggingLogsFailuresEscapingPoolJobs) {
  LogManager::GetLogger("Any");  // installs the default manager
  LogCapture capture;
  base::ManualResetEvent done(false);
  base::ThreadPool::Shared().QueueUserWorkItem([] { throw base::TimeoutException("late"); });
  // A second job gives the signal, since the first one ends by throwing.
  base::ThreadPool::Shared().QueueUserWorkItem([&done] { done.Set(); });
  ASSERT_TRUE(done.WaitOne(std::chrono::milliseconds(10000)));
  // The signal alone does not prove that the failure of the other job is logged already if the two
  // run side by side, so the pool is shut down before the lookup.
  base::ThreadPool::Shared().Shutdown();
  auto entry = capture.Find(LoggingLevel::Error, "Unhandled exception in a thread-pool job");
  ASSERT_TRUE(entry.has_value());
  EXPECT_THAT(entry->Entry, HasSubstr("- [ThreadPool]\n"));
  EXPECT_EQ(base::ExceptionMessage(entry->Exception), "late");
}

}  // namespace
}  // namespace logging
