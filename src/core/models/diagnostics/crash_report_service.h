#pragma once

// The crash reporter's service, as framework code uses it: keys attached to every later crash
// report, and failures recorded in its exception log. Implemented by the crash-report plugin;
// optional for its callers. Any thread.

#include <exception>
#include <string_view>

namespace core {

class ICrashReportService {
 public:
  virtual ~ICrashReportService() = default;

  virtual void SetKeyValue(std::string_view key, std::string_view value) = 0;
  // Records a handled failure in the exception log of the next report.
  virtual void LogException(const std::exception_ptr& e) = 0;
  // The signed-in account ("um" and its id) for later reports; handed over on the main thread.
  virtual void SetUserId(std::string_view id) = 0;
};

}  // namespace core
