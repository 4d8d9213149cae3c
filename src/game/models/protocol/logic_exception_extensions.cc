/*
 * Finds a LogicException inside a stored failure and compares its code. The bool tests answer
 * false for any other failure, while ErrorCodeUnsafe throws, so callers test with IsLogic first or
 * expect that exception.
 */
#include "game/models/protocol/logic_exception_extensions.h"

#include "base/exceptions.h"

namespace game {

ErrorCodes LogicExceptionExtensions::ErrorCodeUnsafe(const std::exception_ptr& e) {
  if (const auto* logic = base::ExceptionAs<core::LogicException>(e)) return ErrorCode(*logic);
  throw base::InvalidOperationException("Not logic error");
}

bool LogicExceptionExtensions::IsLogic(const std::exception_ptr& e) noexcept {
  return base::ExceptionAs<core::LogicException>(e) != nullptr;
}

bool LogicExceptionExtensions::IsLogic(const std::exception_ptr& e, ErrorCodes code) noexcept {
  const auto* logic = base::ExceptionAs<core::LogicException>(e);
  // The null test must come first, since Is takes a reference to the exception.
  return logic && Is(*logic, code);
}

bool LogicExceptionExtensions::IsReloginRequired(const std::exception_ptr& e) noexcept {
  return IsLogic(e, ErrorCodes::Generic_InvalidStaticDataReloginRequired) ||
         IsLogic(e, ErrorCodes::Generic_InvalidSettingsReloginRequired);
}

}  // namespace game
