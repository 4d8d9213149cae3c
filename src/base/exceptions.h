#pragma once

// The exception types of the code base. Each carries its message text exactly as given, an
// optional inner exception and the place it was thrown from (the stand-in for a stack trace).

#include <exception>
#include <string>

#include "base/source_location.h"

namespace base {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message, std::exception_ptr innerException = nullptr,
                     SourceLocation where = SourceLocation::current());

  const char* what() const noexcept override { return _message.c_str(); }
  const std::string& Message() const noexcept { return _message; }
  const std::exception_ptr& InnerException() const noexcept { return _innerException; }
  const SourceLocation& Where() const noexcept { return _where; }

 private:
  std::string _message;
  std::exception_ptr _innerException;
  SourceLocation _where;
};

// NOLINTBEGIN(bugprone-macro-parentheses): Name and Base are class names, not expressions.
#define BASE_DECLARE_EXCEPTION(Name, Base, DefaultMessage)                                    \
  class Name : public Base {                                                                  \
   public:                                                                                    \
    explicit Name(std::string message = (DefaultMessage), std::exception_ptr inner = nullptr, \
                  SourceLocation where = SourceLocation::current())                           \
        : Base(std::move(message), std::move(inner), where) {}                                \
  }
// NOLINTEND(bugprone-macro-parentheses)

BASE_DECLARE_EXCEPTION(SystemException, Exception, "System error.");
BASE_DECLARE_EXCEPTION(InvalidOperationException, SystemException,
                       "Operation is not valid due to the current state of the object.");
BASE_DECLARE_EXCEPTION(NotSupportedException, SystemException,
                       "Specified method is not supported.");
BASE_DECLARE_EXCEPTION(NotImplementedException, SystemException,
                       "The method or operation is not implemented.");
BASE_DECLARE_EXCEPTION(FormatException, SystemException,
                       "One of the identified items was in an invalid format.");
BASE_DECLARE_EXCEPTION(InvalidCastException, SystemException, "Specified cast is not valid.");
BASE_DECLARE_EXCEPTION(ArithmeticException, SystemException,
                       "Overflow or underflow in the arithmetic operation.");
BASE_DECLARE_EXCEPTION(OverflowException, ArithmeticException,
                       "Arithmetic operation resulted in an overflow.");
BASE_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException,
                       "Index was outside the bounds of the array.");
BASE_DECLARE_EXCEPTION(KeyNotFoundException, SystemException,
                       "The given key was not present in the dictionary.");
BASE_DECLARE_EXCEPTION(NullReferenceException, SystemException,
                       "Object reference not set to an instance of an object.");
BASE_DECLARE_EXCEPTION(TimeoutException, SystemException, "The operation has timed out.");
BASE_DECLARE_EXCEPTION(OperationCanceledException, SystemException, "The operation was canceled.");
BASE_DECLARE_EXCEPTION(IOException, SystemException, "I/O error occurred.");
BASE_DECLARE_EXCEPTION(SerializationException, SystemException, "Serialization error.");

#undef BASE_DECLARE_EXCEPTION

// An argument failure; the parameter's name is kept apart from the message.
class ArgumentException : public SystemException {
 public:
  explicit ArgumentException(std::string message = "Value does not fall within the expected range.",
                             std::string paramName = {}, std::exception_ptr inner = nullptr,
                             SourceLocation where = SourceLocation::current())
      : SystemException(std::move(message), std::move(inner), where),
        _paramName(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return _paramName; }

 private:
  std::string _paramName;
};

class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName,
                                 std::string message = "Value cannot be null.",
                                 SourceLocation where = SourceLocation::current())
      : ArgumentException(std::move(message), std::move(paramName), nullptr, where) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(
      std::string paramName,
      std::string message = "Specified argument was out of the range of valid values.",
      SourceLocation where = SourceLocation::current())
      : ArgumentException(std::move(message), std::move(paramName), nullptr, where) {}
};

// Use of a disposed object. The message is "Cannot access a disposed object." unless one is
// given; the object's name is kept apart.
class ObjectDisposedException : public InvalidOperationException {
 public:
  explicit ObjectDisposedException(std::string objectName,
                                   std::string message = "Cannot access a disposed object.",
                                   SourceLocation where = SourceLocation::current())
      : InvalidOperationException(std::move(message), nullptr, where),
        _objectName(std::move(objectName)) {}
  const std::string& ObjectName() const noexcept { return _objectName; }

 private:
  std::string _objectName;
};

// The exception object behind `e` viewed as E, or nullptr when it is of another type. The pointer
// stays valid while `e` lives (the runtime rethrows the stored object itself).
template <class E>
const E* ExceptionAs(const std::exception_ptr& e) noexcept {
  if (!e) return nullptr;
  try {
    std::rethrow_exception(e);
  } catch (const E& typed) {
    return &typed;
  } catch (...) {
  }
  return nullptr;
}

// The message of the exception behind `e`: what() of a std::exception, "unknown exception" for
// anything else, "" for none.
std::string ExceptionMessage(const std::exception_ptr& e);

}  // namespace base
