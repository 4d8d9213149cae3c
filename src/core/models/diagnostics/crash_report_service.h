#pragma once

// The crash reporter's service, as framework code uses it: keys attached to every later crash
// report. Implemented by the crash-report plugin; optional for its callers. Any thread.

#include <string_view>

namespace core {

class ICrashReportService {
 public:
  virtual ~ICrashReportService() = default;

  virtual void SetKeyValue(std::string_view key, std::string_view value) = 0;
};

}  // namespace core
