/*
 * Runs a timer callback and turns an exception escaping it into an error log entry, since one
 * leaving the noexcept function would end the process.
 */
#include <exception>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "core/models/timers/timer_interfaces.h"
#include "logging/log_manager.h"

namespace core::detail {

namespace {

logging::ILog& TimerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("Timer");
  return log;
}

}  // namespace

void RunTimerCallback(const TimerCallback& callback, ITimer& self) noexcept {
  try {
    callback(self);
  } catch (...) {
    // Captured before the inner try: building the detailed message can itself throw, and the
    // fallback must still log the callback's exception, not that newer one.
    const std::exception_ptr failure = std::current_exception();
    try {
      // The callable's type names the function that made the timer.
      TimerLog().Error(base::Format("{0}: timer callback thrown exception - {1}",
                                    base::TypeName(callback.target_type(), true),
                                    base::ExceptionMessage(failure)),
                       failure);
    } catch (...) {
      TimerLog().Error("timer callback thrown exception", failure);
    }
  }
}

}  // namespace core::detail
