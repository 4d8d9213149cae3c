#pragma once

// Tests of failures for particular error codes. A failure travels as a std::exception_ptr; none
// is never a logic error.

#include <exception>

#include "core/models/network/logic_exception.h"
#include "game/models/protocol/error_codes.h"

namespace game {

struct LogicExceptionExtensions {
  static ErrorCodes ErrorCode(const core::LogicException& e) noexcept {
    return static_cast<ErrorCodes>(e.Code());
  }
  // The code of a LogicException; anything else, none included, is InvalidOperationException
  // "Not logic error".
  static ErrorCodes ErrorCodeUnsafe(const std::exception_ptr& e);
  static bool Is(const core::LogicException& e, ErrorCodes code) noexcept {
    return ErrorCode(e) == code;
  }
  static bool IsLogic(const std::exception_ptr& e) noexcept;
  static bool IsLogic(const std::exception_ptr& e, ErrorCodes code) noexcept;
  // Code 9 or 10: the static data or settings changed, and only a new sign-in helps.
  static bool IsReloginRequired(const std::exception_ptr& e) noexcept;
};

}  // namespace game
