#include "logging/console_logger.h"

#include <cstdio>

#include "base/thread_id.h"
#include "logging/log_entry.h"

namespace logging {

void ConsoleLogger::Write(LoggingLevel level, std::string_view message,
                          const std::exception_ptr& exception, const LogContext*) noexcept {
  if (!IsLevelEnabled(level)) return;
  try {
    std::string entry(ToString(level));
    entry += ": ";
    entry += detail::EntryTime();
    entry += " (";
    base::AppendText(entry, base::CurrentThreadId(), {});
    entry += ") - [";
    entry += _name;
    entry += "]\n";
    detail::AppendEntryBody(entry, level, message, exception);
    entry += '\n';
    std::fwrite(entry.data(), 1, entry.size(), stdout);
    std::fflush(stdout);
  } catch (...) {
    ReportLoggingFailure("writing an entry", std::current_exception());
  }
}

}  // namespace logging
