#include <exception>

#include "core/models/timers/timer_interfaces.h"
#include "core/system/exceptions.h"
#include "core/system/format.h"
#include "core/system/type_name.h"
#include "logging/log_manager.h"

namespace core::detail {

namespace {

logging::ILog& Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("Timer");
  return log;
}

}  // namespace

void RunTimerCallback(const TimerCallback& callback, ITimer& self) noexcept {
  try {
    callback(self);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    try {
      // The callable's type names the function that made the timer.
      Log().Error(Format("{0}: timer callback thrown exception - {1}",
                         TypeName(callback.target_type(), true), ExceptionMessage(failure)),
                  failure);
    } catch (...) {
      Log().Error("timer callback thrown exception", failure);
    }
  }
}

}  // namespace core::detail
