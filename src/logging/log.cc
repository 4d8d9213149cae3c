#include "logging/log.h"

#include <cstdio>

#include "base/type_name.h"

namespace logging {

std::string_view ToString(LoggingLevel level) noexcept {
  switch (level) {
    case LoggingLevel::Error:
      return "Error";
    case LoggingLevel::Warn:
      return "Warn";
    case LoggingLevel::Info:
      return "Info";
    case LoggingLevel::Debug:
      return "Debug";
  }
  return "Unknown";
}

void ILog::Debug(std::string_view message, const std::exception_ptr& exception,
                 const LogContext* context) noexcept {
  Write(LoggingLevel::Debug, message, exception, context);
}

void ILog::Info(std::string_view message, const std::exception_ptr& exception,
                const LogContext* context) noexcept {
  Write(LoggingLevel::Info, message, exception, context);
}

void ILog::Warn(std::string_view message, const std::exception_ptr& exception,
                const LogContext* context) noexcept {
  Write(LoggingLevel::Warn, message, exception, context);
}

void ILog::Error(std::string_view message, const std::exception_ptr& exception,
                 const LogContext* context) noexcept {
  Write(LoggingLevel::Error, message, exception, context);
}

void ILog::ReportFormatFailure(std::string_view format,
                               const std::exception_ptr& failure) noexcept {
  try {
    ReportLoggingFailure("formatting \"" + std::string(format) + "\"", failure);
  } catch (...) {
    ReportLoggingFailure("formatting", failure);
  }
}

void ReportLoggingFailure(std::string_view what, const std::exception_ptr& failure) noexcept {
  try {
    std::string note = "Log entry dropped: " + std::string(what) +
                       " failed: " + base::DescribeException(failure) + "\n";
    std::fwrite(note.data(), 1, note.size(), stderr);
  } catch (...) {
    constexpr std::string_view kNote = "Log entry dropped: out of memory\n";
    std::fwrite(kNote.data(), 1, kNote.size(), stderr);
  }
}

}  // namespace logging
