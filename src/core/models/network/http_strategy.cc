#include "core/models/network/http_strategy.h"

#include <utility>

#include "core/models/network/engine_web_exception.h"
#include "core/models/timers/timer_extensions.h"
#include "core/system/exceptions.h"
#include "core/system/format.h"
#include "json/json_exception.h"
#include "logging/log_manager.h"
#include "platform/http/gzip.h"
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

void HttpCmdStrategy::Start() {
  auto self = shared_from_this();
  try {
    HttpCmdStats::RequestTotal.fetch_add(1);
    {
      std::lock_guard lock(_syncObject);
      _stopwatch = Stopwatch::StartNew();
    }
    NewResponse();
    if (_callbacks.OnHttpStarting() != CmdStartingStatus::Cached) {
      StartFirstAttempt();
      return;
    }
    auto request = Request();
    Log().InfoFormat("{0}: OK ({1}, {2}ms) - on starting ({3})", _tag,
                     request ? request->HttpMethod() : std::string(), ElapsedMilliseconds(),
                     request ? request->Url().value_or(std::string()) : std::string());
    CompleteOk();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

int64_t HttpCmdStrategy::ElapsedMilliseconds() const {
  std::lock_guard lock(_syncObject);
  return _stopwatch ? _stopwatch->ElapsedMilliseconds() : -1;
}

HttpHeaders HttpCmdStrategy::RetryHeaders(IHttpFailover& failover) {
  HttpHeaders headers;
  if (FailoverLimits::Retries(failover) <= 0) return headers;
  const int32_t retry = _retryNumber.load();
  std::optional<std::string> requestId;
  if (retry == 0) requestId = failover.GetNextRequestId();
  {
    std::lock_guard lock(_syncObject);
    if (retry == 0) _requestId = requestId;
    requestId = _requestId;
  }
  if (retry > 0) headers.Add("retry-number", std::to_string(retry));
  if (requestId) headers.Add("request-id", *requestId);
  return headers;
}

std::shared_ptr<HttpRequest> HttpCmdStrategy::BuildAttemptRequest(std::string& url) {
  auto request = Request();
  if (!request) throw NullReferenceException();
  request->BuildRequest();
  url = *request->Url();
  if (!request->UrlParameters().empty()) url += "?" + request->UrlParameters();
  return request;
}

void HttpCmdStrategy::SetResponseHeaders(HttpHeaders headers) {
  std::lock_guard lock(_syncObject);
  _httpResponseHeaders = std::move(headers);
}

void HttpCmdStrategy::InflateGzip(std::vector<std::uint8_t>& data, std::string_view contentEncoding,
                                  std::size_t maxInflatedBytes) {
  if (contentEncoding != "gzip") return;
  data = platform::http::GzipDecompress(data, maxInflatedBytes, &_bytesRead);
}

void HttpCmdStrategy::ArmAbortTimer() {
  Arm(*NewTimer(&HttpCmdStrategy::_abortTimer, &HttpCmdStrategy::HandleTimeout), Timeout());
}

void HttpCmdStrategy::StopAbortTimer() noexcept { Stop(Take(&HttpCmdStrategy::_abortTimer)); }

void HttpCmdStrategy::CompleteOk() {
  _callbacks.OnHttpOk();
  CallOnHttpFinished();
  if (RequestExecuting() && _retryNumber.load() > 0) {
    std::optional<std::string> requestId;
    {
      std::lock_guard lock(_syncObject);
      requestId = _requestId;
    }
    Log().WarnFormat("{0}: Result was restored from cache. RequestId: {1}", _tag,
                     requestId.value_or(std::string()));
    Failover()->OnRequestResultRestored();
  }
  EndRun();
}

void HttpCmdStrategy::HandleTimeout(ITimer& timer) noexcept {
  auto self = shared_from_this();
  auto taken = Take(&HttpCmdStrategy::_abortTimer, &timer);
  if (!taken) return;  // the reply, a failure or an abort came first
  LogTimerEvent("HandleTimeout");
  Stop(taken);
  try {
    if (_retryNumber.load() == 0) {
      auto failover = Failover();
      failover->OnTimeout();
      if (BytesRead() > 0) failover->OnTimeoutOnRead();
    }
    auto request = Request();
    Log().WarnFormat("{0}: TIMEOUT ({1}ms, {2})", _tag, ElapsedMilliseconds(),
                     request ? request->HttpMethod() : std::string());
  } catch (...) {
    Log().Error(Format("{0}: Abort() exception", _tag), std::current_exception());
  }
  AbortRequest(true);
  LogTimerEvent("RequestAborted");
}

void HttpCmdStrategy::AbortNow(bool trySendRetry) noexcept {
  auto self = shared_from_this();
  try {
    int32_t expected = StateExecuting;
    if (!CompareExchangeState(expected,
                              trySendRetry ? StateAbortedWithRestart : StateExplicitlyAborting)) {
      // An explicit abort also stops a run that is restarting after a timeout.
      if (trySendRetry || expected != StateAbortedWithRestart ||
          !CompareExchangeState(expected, StateExplicitlyAborting)) {
        return;
      }
    }
    AbortAttempt();
    if (!trySendRetry) {
      if (auto retryTimer = Take(&HttpCmdStrategy::_retryTimer)) {
        Stop(retryTimer);
        HandleException(
            std::make_exception_ptr(WebException("Aborted", WebExceptionStatus::RequestCanceled)));
      }
    }
  } catch (...) {
    Log().Error(Format("{0}: Abort() exception", _tag), std::current_exception());
  }
}

void HttpCmdStrategy::HandleException(const std::exception_ptr& e) noexcept {
  auto self = shared_from_this();
  HttpCmdStats::RequestFailed.fetch_add(1);
  std::exception_ptr failure = e;
  try {
    failure = WrappException(e);
  } catch (...) {
  }
  try {
    StopAbortTimer();
    Stop(Take(&HttpCmdStrategy::_retryTimer));
    AttachDiagnostics(failure);
    if (!ExplicitlyAborting()) {
      auto text =
          Format("{0}: ERROR, {1}\n{2}ms", _tag, ExceptionMessage(failure), ElapsedMilliseconds());
      if (IsWarnException(failure)) {
        Log().Warn(text, failure);
      } else {
        Log().Error(text, failure);
      }
    }

    auto failover = Failover();
    if (_retryNumber.load() < FailoverLimits::Retries(*failover) &&
        ErrorHandler->IsConnectionError(failure)) {
      int32_t expected = StateAbortedWithRestart;
      CompareExchangeState(expected, StateExecuting);
      if (expected != StateExplicitlyAborting) {
        _bytesRead.store(0);
        int32_t retry = _retryNumber.fetch_add(1) + 1;
        int32_t pause = FailoverLimits::RetryTimeout(*failover, retry);
        if (pause == 0) {
          HandleRetry();
          return;
        }
        auto retryTimer = NewTimer(&HttpCmdStrategy::_retryTimer, &HttpCmdStrategy::OnRetryTimer);
        // An Abort that came before the timer was stored found nothing to stop; one that comes
        // later takes the timer and ends the run itself, on its own thread.
        if (ExplicitlyAborting()) {
          if (Take(&HttpCmdStrategy::_retryTimer, retryTimer.get())) {
            Stop(retryTimer);
            HandleException(std::make_exception_ptr(
                WebException("Aborted", WebExceptionStatus::RequestCanceled)));
          }
          return;
        }
        Arm(*retryTimer, pause);
        return;
      }
    }

    failover->OnError(failure);
    std::optional<HttpHeaders> headers;
    {
      std::lock_guard lock(_syncObject);
      headers = _httpResponseHeaders;
    }
    auto request = Request();
    if (auto response = Response(); response && request) {
      response->InitHttpOnError(*request, failure, headers, BytesRead());
    }
  } catch (...) {
    Log().Error(Format("{0}: DOUBLE EXCEPTION", _tag), std::current_exception());
  }
  Fail(failure);
}

void HttpCmdStrategy::OnRetryTimer(ITimer& timer) noexcept {
  auto self = shared_from_this();
  auto taken = Take(&HttpCmdStrategy::_retryTimer, &timer);
  if (!taken) return;  // an Abort took it first and ended the run
  Stop(taken);
  HandleRetry();
}

void HttpCmdStrategy::HandleRetry() noexcept {
  try {
    int32_t retry = _retryNumber.load();
    Log().WarnFormat("{0}: RETRY EXECUTED {1}", _tag, retry);
    _bytesRead.store(0);
    NewResponse();
    SetAttemptTimeout(*Failover(), retry);
  } catch (...) {
    HandleException(std::current_exception());
    return;
  }
  StartRetryAttempt();
}

void HttpCmdStrategy::Fail(const std::exception_ptr& failure) noexcept {
  CallOnHttpError(failure);
  CallOnHttpFinished();
  EndRun();
}

void HttpCmdStrategy::EndRun() noexcept {
  {
    std::lock_guard lock(_syncObject);
    _stopwatch.reset();
  }
  ReleaseRun();
}

std::shared_ptr<ITimer> HttpCmdStrategy::NewTimer(std::shared_ptr<ITimer> HttpCmdStrategy::*field,
                                                  void (HttpCmdStrategy::*run)(ITimer&)) {
  std::weak_ptr<HttpCmdStrategy> weak = shared_from_this();
  auto timer = CreateTimer(
      *TimerFactory,
      [weak, run](ITimer& fired) {
        if (auto strategy = weak.lock()) ((*strategy).*run)(fired);
      },
      -1, -1);
  std::lock_guard lock(_syncObject);
  this->*field = timer;
  return timer;
}

void HttpCmdStrategy::Arm(ITimer& timer, int32_t dueMs) {
  try {
    ChangeTimer(timer, dueMs, -1);
  } catch (const ObjectDisposedException&) {
    // Taken out of its field and stopped first: whoever took it owns what follows.
  }
}

std::shared_ptr<ITimer> HttpCmdStrategy::Take(std::shared_ptr<ITimer> HttpCmdStrategy::*field,
                                              const ITimer* expected) {
  std::lock_guard lock(_syncObject);
  if (expected && (this->*field).get() != expected) return nullptr;
  return std::exchange(this->*field, nullptr);
}

void HttpCmdStrategy::Stop(const std::shared_ptr<ITimer>& timer) noexcept {
  if (!timer) return;
  try {
    timer->Dispose();
  } catch (...) {
  }
}

}  // namespace core
