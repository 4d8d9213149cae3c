#include "core/models/events/event_core.h"

#include "core/system/exceptions.h"
#include "core/system/format.h"
#include "logging/log_manager.h"

namespace core::detail {

void LogHandlerError(std::string_view eventTag, std::string_view handlerTag,
                     const std::exception_ptr& e) noexcept {
  try {
    static logging::ILog& log = logging::LogManager::GetLogger("EventNoExcept");
    log.Error(Format("{0}: handler {1} thrown exception - {2}", eventTag, handlerTag,
                     ExceptionMessage(e)),
              e);
  } catch (...) {
    logging::ReportLoggingFailure("EventNoExcept", std::current_exception());
  }
}

}  // namespace core::detail
