#pragma once

// The failure of an asynchronous path as one value: the exception and the facts the handlers ask
// about (type name, message, web status, logic code), found with a single rethrow when the value
// is made instead of one rethrow per question. Facts of types above the base library are filled
// by the layer that knows them (core::MakeFailure fills the web status and the logic code).
// Copyable; immutable once made, so a value may be read from any thread.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace base {

class Failure {
 public:
  Failure() = default;
  explicit Failure(std::exception_ptr e);

  const std::exception_ptr& Exception() const noexcept { return _exception; }
  explicit operator bool() const noexcept { return static_cast<bool>(_exception); }

  // The exception object viewed as E, or nullptr when it is of another type or not a
  // std::exception. No rethrow: the object was found when the value was made and lives as long
  // as the value holds the exception_ptr.
  template <class E>
  const E* As() const noexcept {
    return dynamic_cast<const E*>(_object);
  }

  // The full dynamic type name ("" for none and for anything that is not a std::exception).
  const std::string& TypeName() const noexcept { return _typeName; }
  // As ExceptionMessage: what(), "unknown exception" for a non-std::exception, "" for none.
  const std::string& Message() const noexcept { return _message; }
  // The status of a web exception, as its enumeration's number; empty for other failures.
  std::optional<int32_t> WebStatus() const noexcept { return _webStatus; }
  // The code of a logic exception; empty for other failures.
  std::optional<int32_t> LogicCode() const noexcept { return _logicCode; }

  // Filled by the layer that can see the exception types; see the header comment.
  Failure& WithWebStatus(int32_t status) noexcept {
    _webStatus = status;
    return *this;
  }
  Failure& WithLogicCode(int32_t code) noexcept {
    _logicCode = code;
    return *this;
  }

 private:
  std::exception_ptr _exception;
  const std::exception* _object = nullptr;
  std::string _typeName;
  std::string _message;
  std::optional<int32_t> _webStatus;
  std::optional<int32_t> _logicCode;
};

}  // namespace base
