/*
 * Sorts a failure into connection, network-unreachable and logic errors. Each method turns the
 * exception_ptr into a base::Failure and queries that value; the two network questions first
 * search the chain of inner exceptions for a SocketException, then look at the head alone. No
 * state is kept, so the calls need no order.
 */
#include "game/models/network/error_classifier.h"

#include <algorithm>

#include "base/failure.h"
#include "core/models/network/engine_web_exception.h"
#include "core/models/network/failure.h"

namespace game {

namespace {

using platform::http::SocketException;
using platform::http::WebException;

// Any SocketException of the chain (the head given as a failure value) matching the predicate.
// One rethrow per inner exception; the head's was done when `head` was made.
template <class Predicate>
bool AnySocketException(const base::Failure& head, Predicate predicate) {
  const base::Failure* link = &head;
  base::Failure inner;
  while (*link) {
    if (const auto* socket = link->As<SocketException>(); socket && predicate(*socket)) {
      return true;
    }
    const auto* exception = link->As<base::Exception>();
    // The new value is built before the assignment drops the old one, which exception may still
    // point into. A link that is no base::Exception gives null, which ends the loop.
    inner = base::Failure(exception ? exception->InnerException() : nullptr);
    link = &inner;
  }
  return false;
}

bool IsWebStatus(const base::Failure& failure, platform::http::WebExceptionStatus status) {
  return failure.WebStatus() == static_cast<int32_t>(status);
}

}  // namespace

bool ErrorClassifier::IsConnectionError(const std::exception_ptr& e) const {
  const base::Failure failure = core::MakeFailure(e);
  if (AnySocketException(failure, [](const SocketException&) { return true; })) return true;
  // A web status settles the answer: one that is not listed gives false without reaching the
  // engine test.
  if (failure.WebStatus()) {
    return std::any_of(ConnectionStatuses.begin(), ConnectionStatuses.end(),
                       [&](WebExceptionStatus status) { return IsWebStatus(failure, status); });
  }
  if (const auto* engine = failure.As<core::EngineWebException>()) {
    const auto status = engine->StatusCode();
    // A network error with status 0 counts, one with 503 does not, unless the request was aborted.
    return (engine->IsNetworkError() && status != 503 && status != 500 && status != 404) ||
           engine->IsAborted();
  }
  return false;
}

bool ErrorClassifier::IsNetworkUnreachableError(const std::exception_ptr& e) const {
  const base::Failure failure = core::MakeFailure(e);
  if (AnySocketException(failure, [](const SocketException& socket) {
        return socket.SocketErrorCode() == platform::http::SocketError::NetworkUnreachable;
      })) {
    return true;
  }
  return IsWebStatus(failure, WebExceptionStatus::NameResolutionFailure) ||
         IsWebStatus(failure, WebExceptionStatus::ConnectFailure);
}

bool ErrorClassifier::IsLogicError(const std::exception_ptr& e) const {
  return core::MakeFailure(e).LogicCode().has_value();
}

}  // namespace game
