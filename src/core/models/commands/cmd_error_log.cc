#include "core/models/commands/cmd_error_log.h"

#include "base/exceptions.h"
#include "base/format.h"

namespace core::detail {

void LogCmdError(logging::ILog& log, std::string_view format, const ICmd& cmd,
                 const std::exception_ptr& e) noexcept {
  try {
    log.Error(base::Format(format, cmd.Tag(), base::ExceptionMessage(e)), e);
  } catch (...) {
    logging::ReportLoggingFailure(format, std::current_exception());
  }
}

}  // namespace core::detail
