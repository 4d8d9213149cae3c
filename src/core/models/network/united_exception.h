#pragma once

// One exception that carries a whole chain in its message and stack trace, for crash reports.

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/exceptions.h"
#include "base/format.h"

namespace core {

class UnitedException : public base::Exception {
 public:
  // Message(): one line per exception of the chain, outermost first (this one first), each
  // "{short type name}: {message}" and a line break. StackTrace(): the chain's stack traces,
  // innermost first and this one's own (empty: it was never thrown) last, each and a line break.
  UnitedException(const std::string& message, const std::exception_ptr& inner,
                  base::SourceLocation where = base::SourceLocation::current());

  // The composite-format forms; no inner exception.
  template <class... Args>
  requires(sizeof...(Args) >= 1 &&
           (!std::is_convertible_v<const Args&, std::exception_ptr> &&
            ...)) explicit UnitedException(base::FormatString<Args...> format, const Args&... args)
      : UnitedException(base::Format(format, args...), std::exception_ptr()) {}

  const std::string& StackTrace() const noexcept { return _stackTrace; }

 private:
  std::string _stackTrace;
};

}  // namespace core
