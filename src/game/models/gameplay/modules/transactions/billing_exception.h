#pragma once

// A failed store purchase. Code is the store plugin's payment error code, or the billing server's
// rejection of a purchase (InAppValidationFailed, -1009); 0 when none is given. The command error
// service's billing handler picks its popup by it.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"

namespace game {

class BillingException : public base::Exception {
  // An argument that selects the (message, inner) forms rather than a format argument.
  template <class T>
  static constexpr bool IsInner = std::same_as<std::decay_t<T>, std::exception_ptr> ||
                                  std::same_as<std::decay_t<T>, std::nullptr_t>;

 public:
  explicit BillingException(std::string message, std::exception_ptr inner = nullptr,
                            base::SourceLocation where = base::SourceLocation::current())
      : base::Exception(std::move(message), std::move(inner), where) {}

  BillingException(int32_t code, std::string message, std::exception_ptr inner = nullptr,
                   base::SourceLocation where = base::SourceLocation::current())
      : base::Exception(std::move(message), std::move(inner), where), _code(code) {}

  // The composite-format forms: "{0}" and on filled with the arguments.
  template <class... Args>
  requires(sizeof...(Args) >= 1 && (!IsInner<Args> && ...))
      BillingException(base::FormatString<Args...> format, const Args&... args)
      : base::Exception(base::Format(format, args...)) {}

  template <class... Args>
  requires(sizeof...(Args) >= 1 && (!IsInner<Args> && ...))
      BillingException(int32_t code, base::FormatString<Args...> format, const Args&... args)
      : base::Exception(base::Format(format, args...)), _code(code) {}

  int32_t Code() const noexcept { return _code; }

 private:
  int32_t _code = 0;
};

}  // namespace game
