/*
 * Sorts failures for the fixture's fake classifier: web exceptions by their status, logic errors
 * by their type.
 */
#include "support/transport_fixture.h"

#include "core/models/network/logic_exception.h"
#include "platform/http/web_exception.h"

namespace core::test {

bool IsConnectionStatus(const std::exception_ptr& e) {
  using platform::http::WebExceptionStatus;
  const auto* web = base::ExceptionAs<platform::http::WebException>(e);
  // Another exception type, such as LogicException, gives null here and so is no connection
  // failure.
  if (!web) return false;
  switch (web->Status()) {
    case WebExceptionStatus::ProtocolError:
    case WebExceptionStatus::ServerProtocolViolation:
    case WebExceptionStatus::UnknownError:
    case WebExceptionStatus::MessageLengthLimitExceeded:
      return false;
    // A status not named above counts as a connection failure, including one added to the enum
    // later.
    default:
      return true;
  }
}

std::shared_ptr<FakeErrorClassifier> TransportFixture::MakeClassifier() {
  auto classifier = std::make_shared<FakeErrorClassifier>();
  classifier->isConnectionError = IsConnectionStatus;
  classifier->isLogicError = FakeErrorClassifier::Is<LogicException>();
  return classifier;
}

}  // namespace core::test
