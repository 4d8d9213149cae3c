#include "core/models/network/http_strategy.h"

#include <utility>

#include "core/models/network/engine_web_exception.h"
#include "core/system/exceptions.h"
#include "core/system/format.h"
#include "json/json_exception.h"
#include "logging/log_manager.h"
#include "platform/http/web_exception.h"

namespace core {

using platform::http::WebException;
using platform::http::WebExceptionStatus;

HttpCmdStrategy::HttpCmdStrategy(std::string tag, HttpCmdCallbacks callbacks,
                                 HttpResponseFactory newResponse)
    : _tag(std::move(tag)),
      _callbacks(std::move(callbacks)),
      _newResponse(std::move(newResponse)),
      _failover(HttpFailoverDisabled::Instance()) {}

logging::ILog& HttpCmdStrategy::Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("HttpCmdStrategy");
  return log;
}

std::shared_ptr<HttpRequest> HttpCmdStrategy::Request() const {
  std::lock_guard lock(_syncObject);
  return _request;
}

void HttpCmdStrategy::SetRequest(std::shared_ptr<HttpRequest> request) {
  std::lock_guard lock(_syncObject);
  if (request && _request) throw InvalidOperationException("The request is already set");
  _request = std::move(request);
}

std::shared_ptr<HttpResponseBase> HttpCmdStrategy::Response() const {
  std::lock_guard lock(_syncObject);
  return _response;
}

std::shared_ptr<HttpResponseBase> HttpCmdStrategy::NewResponse() {
  auto response = _newResponse();
  std::lock_guard lock(_syncObject);
  _response = response;
  return response;
}

void HttpCmdStrategy::SetResponseCharSet(std::optional<std::string> value) {
  std::lock_guard lock(_syncObject);
  _forceResponseCharSet = std::move(value);
}

std::optional<std::string> HttpCmdStrategy::ForceResponseCharSet() const {
  std::lock_guard lock(_syncObject);
  return _forceResponseCharSet;
}

std::shared_ptr<IHttpFailover> HttpCmdStrategy::Failover() const {
  std::lock_guard lock(_syncObject);
  return _failover;
}

void HttpCmdStrategy::SetFailover(std::shared_ptr<IHttpFailover> policy) {
  if (State() != StateCreated) {
    throw InvalidOperationException("Cannot set failover because execution is in progress");
  }
  if (!policy) throw ArgumentNullException("policy");
  if (FailoverLimits::Retries(*policy) > 1) SetAttemptTimeout(*policy, 0);
  std::lock_guard lock(_syncObject);
  _failover = std::move(policy);
}

void HttpCmdStrategy::Execute(std::shared_ptr<void> owner) {
  int32_t expected = StateCreated;
  if (!CompareExchangeState(expected, StateExecuting)) {
    throw InvalidOperationException("Cannot execute because execution is in progress");
  }
  {
    std::lock_guard lock(_syncObject);
    _owner = std::move(owner);
  }
  Start();
}

std::exception_ptr HttpCmdStrategy::WrappException(const std::exception_ptr& e) {
  if (const auto* disposed = ExceptionAs<ObjectDisposedException>(e)) {
    return std::make_exception_ptr(WebException("Aborted by timeout: " + disposed->Message(),
                                                WebExceptionStatus::RequestCanceled, e));
  }
  if (const auto* json = ExceptionAs<json::JsonException>(e)) {
    return std::make_exception_ptr(WebException("Response data read not fully: " + json->Message(),
                                                WebExceptionStatus::ReceiveFailure, e));
  }
  return e;
}

bool HttpCmdStrategy::IsWarnException(const std::exception_ptr& e) const {
  if (ErrorHandler->IsLogicError(e)) return true;
  if (const auto* web = ExceptionAs<WebException>(e)) {
    switch (web->Status()) {
      case WebExceptionStatus::NameResolutionFailure:
      case WebExceptionStatus::ConnectFailure:
      case WebExceptionStatus::ReceiveFailure:
      case WebExceptionStatus::SendFailure:
      case WebExceptionStatus::RequestCanceled:
      case WebExceptionStatus::ConnectionClosed:
        return true;
      case WebExceptionStatus::ProtocolError: {
        int32_t status = web->Response() ? web->Response()->statusCode : 0;
        return status == 408 || status == 500 || status == 503;
      }
      default:
        return false;
    }
  }
  if (const auto* engine = ExceptionAs<EngineWebException>(e)) {
    return engine->IsHttpError() || engine->IsNetworkError() || engine->IsAborted();
  }
  return false;
}

void HttpCmdStrategy::CallOnHttpError(const std::exception_ptr& e) noexcept {
  if (_errorDelivered.exchange(true) || _finishDelivered.load()) return;
  try {
    _callbacks.OnHttpError(e);
  } catch (...) {
    Log().Error(Format("{0}: OnHttpError() exception", _tag), std::current_exception());
  }
}

void HttpCmdStrategy::CallOnHttpFinished() noexcept {
  if (_finishDelivered.exchange(true)) return;
  try {
    _callbacks.OnHttpFinished();
  } catch (...) {
    Log().Error(Format("{0}: OnHttpFinished() exception", _tag), std::current_exception());
  }
  // The callbacks may refer to the owner: drop both, the owner last and outside the lock.
  std::shared_ptr<void> owner;
  {
    std::lock_guard lock(_syncObject);
    _request.reset();
    _response.reset();
    owner = std::move(_owner);
  }
  _callbacks = HttpCmdCallbacks();
}

}  // namespace core
