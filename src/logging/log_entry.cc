#include "logging/log_entry.h"

#include <array>

#include "core/system/date_time.h"
#include "core/system/stack_trace.h"
#include "core/system/type_name.h"

namespace logging::detail {

std::string EntryTime() { return core::DateTime::Now().ToString("HH:mm:ss.fff"); }

void AppendEntryBody(std::string& out, LoggingLevel level, std::string_view message,
                     const std::exception_ptr& exception) {
  out += message;
  out += '\n';
  if (exception) {
    out += '\n';
    out += core::DescribeException(exception);
    out += '\n';
  }
  if (IncludesCallStack(level)) {
    out += "\nLogged\n";
    out += CallerStackTrace();
    out += '\n';
  }
}

std::string CallerStackTrace() {
  constexpr std::array<std::string_view, 4> kLoggingLayers = {
      "   at logging::ILog::", "   at logging::EngineLogger::", "   at logging::ConsoleLogger::",
      "   at logging::detail::"};
  std::string trace = core::CurrentStackTrace();
  size_t start = 0;
  for (;;) {
    std::string_view line = std::string_view(trace).substr(start);
    bool inLogging = false;
    for (std::string_view layer : kLoggingLayers) inLogging = inLogging || line.starts_with(layer);
    size_t end = trace.find('\n', start);
    if (!inLogging || end == std::string::npos) break;
    start = end + 1;
  }
  return trace.substr(start);
}

}  // namespace logging::detail
