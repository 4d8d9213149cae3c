/*
 * Logs a command's failure and hands any exception raised on the way to ReportLoggingFailure.
 */
#include "core/models/commands/cmd_error_log.h"

#include "base/exceptions.h"
#include "base/format.h"

namespace core::detail {

void LogCmdError(logging::ILog& log, base::FormatString<std::string, std::string> format,
                 const ICmd& cmd, const std::exception_ptr& e) noexcept {
  // Building the tag string can throw, and an exception leaving this noexcept function would end
  // in std::terminate.
  try {
    log.ErrorFormat(e, format, cmd.Tag(), base::ExceptionMessage(e));
  } catch (...) {
    logging::ReportLoggingFailure(format.Get(), std::current_exception());
  }
}

}  // namespace core::detail
