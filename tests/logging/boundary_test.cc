/*
 * Runs steps through CatchAndLog and checks what reaches a recording ILog. A step that completes
 * gives true and no entry; one that throws gives false and one Error entry with the formatted
 * message and the exception.
 */
#include "logging/boundary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/exceptions.h"

namespace logging {
namespace {

// Keeps every entry written at an enabled level.
class RecordingLog final : public ILog {
 public:
  struct Entry {
    LoggingLevel level;
    std::string message;
    std::exception_ptr exception;
  };

  bool IsEnabled() const noexcept override { return true; }
  void SetEnabled(bool /*enabled*/) noexcept override {}
  bool IsLevelEnabled(LoggingLevel /*level*/) const noexcept override { return true; }
  void Write(LoggingLevel level, std::string_view message, const std::exception_ptr& exception,
             const LogContext* /*context*/) noexcept override {
    // The view is copied into a string because its text need not outlive the call.
    entries.push_back({level, std::string(message), exception});
  }

  std::vector<Entry> entries;
};

TEST(CatchAndLogTest, AFailureIsLoggedWithWhatWasBeingDoneAndStopsThere) {
  RecordingLog log;
  // Made ahead of the call so that the logged pointer can be compared with it, which checks
  // identity and not just the text.
  const auto thrown = std::make_exception_ptr(std::runtime_error("boom"));
  EXPECT_FALSE(CatchAndLog(
      log, [&] { std::rethrow_exception(thrown); }, "{0}: Abort() exception", "cmd#7"));
  // An int has no message to read, so ExceptionMessage falls back to "unknown exception".
  EXPECT_FALSE(CatchAndLog(
      log, [] { throw 3; }, "Timer schedule pass failed"));
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].level, LoggingLevel::Error);
  EXPECT_EQ(log.entries[0].message, "cmd#7: Abort() exception");
  EXPECT_EQ(log.entries[0].exception, thrown);
  EXPECT_EQ(log.entries[1].message, "Timer schedule pass failed");
  EXPECT_EQ(base::ExceptionMessage(log.entries[1].exception), "unknown exception");
}

TEST(CatchAndLogTest, AStepThatCompletesLogsNothing) {
  RecordingLog log;
  int runs = 0;
  EXPECT_TRUE(CatchAndLog(
      log, [&] { ++runs; }, "{0}: never", 1));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(log.entries.empty());
}

}  // namespace
}  // namespace logging
