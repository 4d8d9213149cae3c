#pragma once

#include <string>
#include <string_view>

#include "base/source_location.h"
#include "core/models/threads/main_thread_interfaces.h"

namespace core {

// Returns when the caller runs on the main thread; otherwise throws InvalidOperationException
// "Method must be called on Main Thread\r\n" followed by the calling class, method and source
// line ("UserThread.Run(), line 42"). `caller` is filled in at the call site; where the compiler
// gives only the bare function name, the caller is "<stack trace failed>".
void CheckCurrent(const IMainThread& mainThread,
                  base::SourceLocation caller = base::SourceLocation::current());

namespace detail {
// "Class.Method(), line N" of a function name as the compiler writes it
// ("void game::models::UserThread::Run()"); "<stack trace failed>" when the name has no class.
std::string DescribeCaller(std::string_view functionName, unsigned line);
}  // namespace detail

}  // namespace core
