#pragma once

// Sorts failures for the transport, the command logging, the error handlers and the analytics.
// Every answer is false for no exception. Thread-safe.

#include <exception>

namespace core {

class IErrorClassifier {
 public:
  virtual ~IErrorClassifier() = default;
  // A failure to reach or talk to the server: worth a retry.
  virtual bool IsConnectionError(const std::exception_ptr& e) const = 0;
  // The network itself is unreachable, or the server's name or address is.
  virtual bool IsNetworkUnreachableError(const std::exception_ptr& e) const = 0;
  // The game rules or the server refused (a LogicException).
  virtual bool IsLogicError(const std::exception_ptr& e) const = 0;
};

}  // namespace core
