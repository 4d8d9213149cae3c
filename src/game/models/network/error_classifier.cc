#include "game/models/network/error_classifier.h"

#include <algorithm>

#include "core/models/network/engine_web_exception.h"
#include "core/models/network/logic_exception.h"

namespace game {

namespace {

using platform::http::SocketException;
using platform::http::WebException;

// Any SocketException of the chain matching the predicate.
template <class Predicate>
bool AnySocketException(std::exception_ptr e, Predicate predicate) {
  while (e) {
    if (const auto* socket = base::ExceptionAs<SocketException>(e); socket && predicate(*socket)) {
      return true;
    }
    const auto* exception = base::ExceptionAs<base::Exception>(e);
    e = exception ? exception->InnerException() : nullptr;
  }
  return false;
}

}  // namespace

bool ErrorClassifier::IsConnectionError(const std::exception_ptr& e) const {
  if (AnySocketException(e, [](const SocketException&) { return true; })) return true;
  if (const auto* web = base::ExceptionAs<WebException>(e)) {
    return std::find(ConnectionStatuses.begin(), ConnectionStatuses.end(), web->Status()) !=
           ConnectionStatuses.end();
  }
  if (const auto* engine = base::ExceptionAs<core::EngineWebException>(e)) {
    const auto status = engine->StatusCode();
    return (engine->IsNetworkError() && status != 503 && status != 500 && status != 404) ||
           engine->IsAborted();
  }
  return false;
}

bool ErrorClassifier::IsNetworkUnreachableError(const std::exception_ptr& e) const {
  if (AnySocketException(e, [](const SocketException& socket) {
        return socket.SocketErrorCode() == platform::http::SocketError::NetworkUnreachable;
      })) {
    return true;
  }
  const auto* web = base::ExceptionAs<WebException>(e);
  return web && (web->Status() == WebExceptionStatus::NameResolutionFailure ||
                 web->Status() == WebExceptionStatus::ConnectFailure);
}

bool ErrorClassifier::IsLogicError(const std::exception_ptr& e) const {
  return base::ExceptionAs<core::LogicException>(e) != nullptr;
}

}  // namespace game
