#pragma once

// Sorts failures for the transport's retries, the command logging, the error handlers and the
// analytics. Stateless; safe from any thread.

#include <exception>

namespace core {

class IErrorClassifier {
 public:
  virtual ~IErrorClassifier() = default;

  // A failure to reach the server or to get its reply (retried, counted as such). False for no
  // exception, as are the other two.
  virtual bool IsConnectionError(const std::exception_ptr& e) const = 0;
  // The network itself is unreachable.
  virtual bool IsNetworkUnreachableError(const std::exception_ptr& e) const = 0;
  // A rule violation reported by the server or by the game rules.
  virtual bool IsLogicError(const std::exception_ptr& e) const = 0;
};

}  // namespace core
