#pragma once

// The phone platform's crash-reporting SDK, as the crash-report service reaches it: the account
// the reports belong to, log lines kept for the next report, named values attached to every
// report and non-fatal exception reports. Called on the main thread only.

#include <string>
#include <string_view>

namespace platform::crash_reports {

// A handled failure, reported without ending the process.
struct NonFatalReport {
  std::string message;
  std::string stackTrace;

  bool operator==(const NonFatalReport&) const = default;
};

class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;

  virtual void SetUserId(std::string_view id) = 0;
  // A line of the log that the next report carries.
  virtual void Log(std::string_view line) = 0;
  virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
  virtual void RecordException(const NonFatalReport& report) = 0;
};

}  // namespace platform::crash_reports
