#pragma once

#include <exception>
#include <string>

#include "base/exceptions.h"

namespace json {

// Every failure of the JSON readers, binders and writers that is not a plain argument, cast,
// format or overflow failure of a value.
class JsonException : public base::SerializationException {
 public:
  explicit JsonException(std::string message, std::exception_ptr inner = nullptr,
                         base::SourceLocation where = base::SourceLocation::current())
      : base::SerializationException(std::move(message), std::move(inner), where) {}
  const std::exception_ptr& Inner() const noexcept { return InnerException(); }
};

// Nesting is limited in the readers, binders and writers so that hostile text or a cyclic graph
// fails instead of overflowing the stack. Real records nest a few levels deep.
inline constexpr int MaxNestingDepth = 512;

}  // namespace json
