#pragma once

#include <string>
#include <vector>

namespace base {

// The calling thread's call stack, innermost frame first, one "   at <function>" line per frame
// ('\n' between lines), leaving out this function's own frame and the `skip` frames above it.
// Function names need the executable linked with -rdynamic; frames without a name show their
// module and offset.
std::string CurrentStackTrace(int skip = 0);

// The same frames as return addresses, cheap to take: no symbol is looked up until
// DescribeStackFrames turns them into CurrentStackTrace's text.
std::vector<void*> CaptureStackFrames(int skip = 0);
std::string DescribeStackFrames(const std::vector<void*>& frames);

}  // namespace base
