#pragma once

#include <exception>
#include <string_view>

#include "base/format.h"
#include "core/models/commands/cmd_interfaces.h"
#include "logging/log.h"

namespace core::detail {

// Logs an error of `cmd` with the exception attached: `format` with {0} the command's tag and {1}
// the exception's message. Never throws, so it is safe in every catch block of a step.
void LogCmdError(logging::ILog& log, base::FormatString<std::string, std::string> format,
                 const ICmd& cmd, const std::exception_ptr& e) noexcept;

}  // namespace core::detail
