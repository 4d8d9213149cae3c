#pragma once

#include <string>

namespace core {

// The calling thread's call stack, innermost frame first, one "   at <function>" line per frame
// ('\n' between lines), leaving out this function's own frame and the `skip` frames above it.
// Function names need the executable linked with -rdynamic; frames without a name show their
// module and offset.
std::string CurrentStackTrace(int skip = 0);

}  // namespace core
