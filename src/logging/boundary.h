#pragma once

// The boundary of a step whose failure must not travel on: a callback into other code, a handler,
// one pass of a loop. The step runs; what it throws is logged as an error with the text of what
// was being done, and the caller goes on.

#include <exception>
#include <utility>

#include "base/format.h"
#include "logging/log.h"

namespace logging {

// Runs `step`; a failure it throws is written to `log` at Error with the exception attached and
// the composite format `what` over `args` as its text (the tag and the step, e.g.
// "{0}: Abort() exception"). Returns whether the step completed. Never throws.
template <class Step, class... Args>
bool CatchAndLog(ILog& log, Step&& step, base::FormatString<Args...> what,
                 const Args&... args) noexcept {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (...) {
    log.ErrorFormat(std::current_exception(), what, args...);
    return false;
  }
}

}  // namespace logging
