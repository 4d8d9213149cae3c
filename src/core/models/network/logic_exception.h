#pragma once

// A failure that the game rules or a server decided, as opposed to a transport failure: a fault
// reply, a failed reply check, or a rule a command breaks locally. Code is one of the shared
// error codes (game::ErrorCodes), 0 when none is given.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"

namespace core {

class LogicException : public base::Exception {
  // An argument that selects the (message, inner) forms rather than a format argument.
  template <class T>
  static constexpr bool IsInner = std::same_as<std::decay_t<T>, std::exception_ptr> ||
                                  std::same_as<std::decay_t<T>, std::nullptr_t>;

 public:
  explicit LogicException(std::string message, std::exception_ptr inner = nullptr,
                          base::SourceLocation where = base::SourceLocation::current())
      : base::Exception(std::move(message), std::move(inner), where) {}

  LogicException(int32_t code, std::string message, std::exception_ptr inner = nullptr,
                 base::SourceLocation where = base::SourceLocation::current())
      : base::Exception(std::move(message), std::move(inner), where), _code(code) {}

  // The composite-format forms: "{0}" and on filled with the arguments.
  template <class... Args>
  requires(sizeof...(Args) >= 1 && (!IsInner<Args> && ...))
      LogicException(base::FormatString<Args...> format, const Args&... args)
      : Exception(base::Format(format, args...)) {}

  template <class... Args>
  requires(sizeof...(Args) >= 1 && (!IsInner<Args> && ...))
      LogicException(int32_t code, base::FormatString<Args...> format, const Args&... args)
      : base::Exception(base::Format(format, args...)), _code(code) {}

  int32_t Code() const noexcept { return _code; }

 private:
  int32_t _code = 0;
};

}  // namespace core
