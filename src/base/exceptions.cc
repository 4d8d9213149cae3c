/*
 * Stores what a thrown exception carries and turns a captured exception back into text.
 */
#include "base/exceptions.h"

namespace base {

Exception::Exception(std::string message, std::exception_ptr innerException, SourceLocation where)
    // NOLINTNEXTLINE(bugprone-throw-keyword-missing): an exception_ptr member, not an exception
    : _message(std::move(message)), _innerException(std::move(innerException)), _where(where) {}

std::string ExceptionMessage(const std::exception_ptr& e) {
  if (!e) return {};
  try {
    // An exception_ptr cannot be inspected directly; only rethrowing reveals the type.
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    // Copied into the result before ex can go away.
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace base
