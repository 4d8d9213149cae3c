#include "logging/engine_logger.h"

#include "logging/log_entry.h"
#include "logging/log_manager.h"
#include "platform/engine/console.h"

namespace logging {

bool EngineLogger::IsLevelEnabled(LoggingLevel level) const noexcept {
  return LogManager::IsLevelEnabled(level) && IsEnabled();
}

std::string EngineLogger::BuildEntry(LoggingLevel level, std::string_view message,
                                     const std::exception_ptr& exception,
                                     const LogContext* context) const {
  std::string entry = detail::EntryTime();
  if (FrameInfo provider = FrameInfoProvider.load()) {
    std::string frameInfo = provider();
    if (!frameInfo.empty()) {
      entry += " | ";
      entry += frameInfo;
    }
  }
  entry += " - [";
  entry += _name;
  entry += "]\n";
  if (context != nullptr && !context->Name.empty()) {
    entry += ".GO - {";
    entry += context->Name;
    entry += "}\n";
  }
  detail::AppendEntryBody(entry, level, message, exception);
  return entry;
}

void EngineLogger::Write(LoggingLevel level, std::string_view message,
                         const std::exception_ptr& exception, const LogContext* context) noexcept {
  if (!IsLevelEnabled(level)) return;
  std::string entry;
  std::string text;
  try {
    entry = BuildEntry(level, message, exception, context);
    text = message;
  } catch (...) {
    ReportLoggingFailure("building an entry", std::current_exception());
    return;
  }
  if (EngineDebugLogEnabled.load()) {
    try {
      switch (level) {
        case LoggingLevel::Warn:
          platform::engine::Console::Warning(entry);
          break;
        case LoggingLevel::Error:
          platform::engine::Console::Error(entry);
          break;
        default:
          platform::engine::Console::Log(entry);
          break;
      }
    } catch (...) {
      ReportLoggingFailure("the engine console", std::current_exception());
    }
  }
  // Each event is raised on its own: a failing handler of one does not cost the other.
  auto raiseBreadcrumb = [&]() noexcept {
    try {
      BreadcrumbAdded.Raise(entry, level);
    } catch (...) {
      ReportLoggingFailure("a BreadcrumbAdded handler", std::current_exception());
    }
  };
  auto raiseLog = [&]() noexcept {
    try {
      LogAdded.Raise(text, level, exception);
    } catch (...) {
      ReportLoggingFailure("a LogAdded handler", std::current_exception());
    }
  };
  if (detail::IncludesCallStack(level)) {
    raiseBreadcrumb();
    raiseLog();
  } else {
    raiseLog();
    raiseBreadcrumb();
  }
}

}  // namespace logging
