#pragma once

// An error classifier whose answers the test chooses: each operation asks its predicate and
// answers false while none is set. Set the predicates before the code under test runs.

#include <exception>
#include <functional>

#include "base/exceptions.h"
#include "core/models/commands/i_error_classifier.h"

namespace core::test {

class FakeErrorClassifier : public IErrorClassifier {
 public:
  using Predicate = std::function<bool(const std::exception_ptr&)>;

  // True for failures of type E (or derived from it): `isLogicError = Is<LogicException>()`.
  template <class E>
  static Predicate Is() {
    return [](const std::exception_ptr& e) { return base::ExceptionAs<E>(e) != nullptr; };
  }

  bool IsConnectionError(const std::exception_ptr& e) const override {
    return Ask(isConnectionError, e);
  }
  bool IsNetworkUnreachableError(const std::exception_ptr& e) const override {
    return Ask(isNetworkUnreachableError, e);
  }
  bool IsLogicError(const std::exception_ptr& e) const override { return Ask(isLogicError, e); }

  Predicate isConnectionError;
  Predicate isNetworkUnreachableError;
  Predicate isLogicError;

 private:
  static bool Ask(const Predicate& predicate, const std::exception_ptr& e) {
    return e && predicate && predicate(e);
  }
};

}  // namespace core::test
