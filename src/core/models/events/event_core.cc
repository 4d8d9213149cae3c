/*
 * Writes the error record for an exception that EventCore's Dispatch caught from a handler.
 */
#include "core/models/events/event_core.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "logging/log_manager.h"

namespace core::detail {

void LogHandlerError(std::string_view eventTag, std::string_view handlerTag,
                     const std::exception_ptr& e) noexcept {
  // Formatting or logging can throw too, and an exception leaving a noexcept function would
  // terminate the process.
  try {
    static logging::ILog& log = logging::LogManager::GetLogger("EventNoExcept");
    log.Error(base::Format("{0}: handler {1} thrown exception - {2}", eventTag, handlerTag,
                           base::ExceptionMessage(e)),
              e);
  } catch (...) {
    logging::ReportLoggingFailure("EventNoExcept", std::current_exception());
  }
}

}  // namespace core::detail
