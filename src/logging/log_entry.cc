#include "logging/log_entry.h"

#include <algorithm>
#include <array>

#include "base/date_time.h"
#include "base/stack_trace.h"
#include "base/type_name.h"

namespace logging::detail {

std::string EntryTime() { return base::DateTime::Now().ToString("HH:mm:ss.fff"); }

void AppendEntryBody(std::string& out, LoggingLevel level, std::string_view message,
                     const std::exception_ptr& exception) {
  out += message;
  out += '\n';
  if (exception) {
    out += '\n';
    out += base::DescribeException(exception);
    out += '\n';
  }
  if (IncludesCallStack(level)) {
    out += "\nLogged\n";
    out += CallerStackTrace();
    out += '\n';
  }
}

std::string CallerStackTrace() {
  // Frames read "   at logging::EngineLogger::Write(...)"; the format templates are inlined.
  constexpr std::array<std::string_view, 4> kLoggingLayers = {
      "logging::ILog::", "logging::EngineLogger::", "logging::ConsoleLogger::",
      "logging::detail::"};
  std::string trace = base::CurrentStackTrace();
  size_t start = 0;
  for (;;) {
    size_t end = trace.find('\n', start);
    std::string_view frame = std::string_view(trace).substr(start, end - start);
    frame.remove_prefix(std::min(frame.size(), std::string_view("   at ").size()));
    bool inLogging = false;
    for (std::string_view layer : kLoggingLayers) inLogging = inLogging || frame.starts_with(layer);
    if (!inLogging || end == std::string::npos) break;
    start = end + 1;
  }
  return trace.substr(start);
}

}  // namespace logging::detail
