/*
 * Captures standard output while one console logger writes, is switched off and is switched on
 * again, then compares the layout of what came out. The clock is overridden, so the times in the
 * headers are known.
 */
#include "logging/console_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/thread_id.h"
#include "logging/log_manager.h"

namespace logging {
namespace {

using ::testing::HasSubstr;

TEST(ConsoleLoggerTest, WritesEntriesToStandardOutput) {
  base::ScopedClockOverride clock(base::Ticks{0}, base::DateTime(2024, 1, 1, 8, 9, 10, 11).Ticks());
  ConsoleLogManager manager;
  ILog& log = manager.GetLogger("Shell");
  EXPECT_EQ(&log, &manager.GetLogger("Shell"));
  // These switches outlive the test, so Enable has to follow before it ends.
  LogManager::Disable();  // the process-wide switches do not apply to this family
  LogContext context{"Ignored"};
  const std::string thread = std::to_string(base::CurrentThreadId());

  ::testing::internal::CaptureStdout();
  log.Info("hello", nullptr, &context);
  log.SetEnabled(false);
  log.Error("hidden");
  log.SetEnabled(true);
  // 2.25 with one decimal is written as 2.3.
  log.WarnFormat("{0:0.0}", 2.25);
  std::string out = ::testing::internal::GetCapturedStdout();
  LogManager::Enable();

  std::string first = "Info: 08:09:10.011 (" + thread + ") - [Shell]\nhello\n\n";
  ASSERT_EQ(out.substr(0, first.size()), first);
  // Searching backwards from position 0 can match only there, which makes this a prefix test; the
  // stack frames after it vary.
  std::string rest = out.substr(first.size());
  EXPECT_EQ(rest.rfind("Warn: 08:09:10.011 (" + thread + ") - [Shell]\n2.3\n\nLogged\n   at ", 0),
            0u)
      << rest;
  EXPECT_EQ(out.find("hidden"), std::string::npos);
  EXPECT_EQ(out.find("Ignored"), std::string::npos);
}

}  // namespace
}  // namespace logging
