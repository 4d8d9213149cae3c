#pragma once

// The parts of an entry's text that both logger families share.

#include <exception>
#include <string>
#include <string_view>

#include "logging/log.h"

namespace logging::detail {

// Warn and Error entries end with the call stack of the logging call.
constexpr bool IncludesCallStack(LoggingLevel level) noexcept {
  return level == LoggingLevel::Warn || level == LoggingLevel::Error;
}

// The local time of now, "HH:mm:ss.fff".
std::string EntryTime();

// The entry's tail: the message and a new line; for an exception an empty line and its full
// text; for Warn and Error an empty line, "Logged" and the caller's call stack.
void AppendEntryBody(std::string& out, LoggingLevel level, std::string_view message,
                     const std::exception_ptr& exception);

// The call stack from the caller of the logger on, without the logging layers' own frames
// (however many of them inlining left).
std::string CallerStackTrace();

}  // namespace logging::detail
