#include "core/models/network/web_request_strategy.h"

#include <chrono>
#include <utility>

#include "core/models/network/http_web_request_extensions.h"
#include "core/models/timers/timer_extensions.h"
#include "core/system/exceptions.h"
#include "core/system/format.h"
#include "core/system/thread_pool.h"
#include "platform/http/web_exception.h"

namespace core {

using platform::http::WebException;
using platform::http::WebExceptionStatus;

namespace {
// The client's own limit only backs up the abort timer.
constexpr int32_t kBackstopMs = 5000;
}  // namespace

HttpCmdWebRequestStrategy::HttpCmdWebRequestStrategy(std::string tag, HttpCmdCallbacks callbacks,
                                                     HttpResponseFactory newResponse,
                                                     bool firebaseLogsEnabled,
                                                     platform::http::IHttpClient& client)
    : HttpCmdStrategy(std::move(tag), std::move(callbacks), std::move(newResponse)),
      _firebaseLogsEnabled(firebaseLogsEnabled),
      _client(client) {}

void HttpCmdWebRequestStrategy::Start() {
  auto self = Self();
  try {
    HttpCmdStats::RequestTotal.fetch_add(1);
    {
      std::lock_guard lock(_syncObject);
      _stopwatch = Stopwatch::StartNew();
    }
    NewResponse();
    if (CallOnHttpStarting() != CmdStartingStatus::Cached) {
      ThreadPool::Shared().QueueUserWorkItem([self] { self->RunAttempt(); });
      return;
    }
    auto request = Request();
    Log().InfoFormat("{0}: OK ({1}, {2}ms) - on starting ({3})", Tag(),
                     request ? request->HttpMethod() : std::string(), ElapsedMilliseconds(),
                     request ? request->Url().value_or(std::string()) : std::string());
    CallOnHttpOk();
    CallOnHttpFinished();
    EndRun();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdWebRequestStrategy::RunAttempt() noexcept {
  auto self = Self();
  try {
    auto request = Request();
    if (!request) throw NullReferenceException();
    request->BuildRequest();
    std::string url = *request->Url();
    if (!request->UrlParameters().empty()) url += "?" + request->UrlParameters();

    platform::http::HttpRequestMessage message;
    message.url = url;
    message.method = request->HttpMethod();
    message.headers = request->HttpHeaders().Fields();
    message.contentType = request->ContentType();
    message.keepAlive = true;

    auto failover = Failover();
    int32_t retry = _retryNumber.load();
    if (FailoverLimits::Retries(*failover) > 0) {
      std::optional<std::string> requestId;
      if (retry == 0) requestId = failover->GetNextRequestId();
      {
        std::lock_guard lock(_syncObject);
        if (retry == 0) _requestId = requestId;
        requestId = _requestId;
      }
      if (retry > 0) message.headers.emplace_back("retry-number", std::to_string(retry));
      if (requestId) message.headers.emplace_back("request-id", *requestId);
    }

    if (ExplicitlyAborting()) {
      throw WebException("Expilicitly aborted", WebExceptionStatus::RequestCanceled);
    }
    int32_t timeout = Timeout();
    ArmTimer(&HttpCmdWebRequestStrategy::_abortTimer, timeout,
             &HttpCmdWebRequestStrategy::HandleTimeout);
    if (timeout > 0) message.timeout = std::chrono::milliseconds(int64_t{timeout} + kBackstopMs);
    message.body = request->HttpBody();
    bool hasBody = message.body.has_value();
    {
      std::lock_guard lock(_syncObject);
      _url = url;
    }
    auto transfer = _client.Send(
        std::move(message),
        [self, hasBody](platform::http::HttpResult result) {
          self->HandleResult(std::move(result), hasBody);
        },
        [self, retry, hasBody] {
          if (retry > 0 && hasBody) self->Failover()->OnRetrySent();
        });
    {
      std::lock_guard lock(_syncObject);
      _httpWebRequest = transfer;
    }
    // An abort or a timeout that came while the request was being handed over found no transfer
    // to stop.
    if (State() != StateExecuting) transfer->Abort();
  } catch (...) {
    auto e = std::current_exception();
    try {
      Failover()->OnSendError();
    } catch (...) {
    }
    HandleException(e);
  }
}

void HttpCmdWebRequestStrategy::HandleResult(platform::http::HttpResult result,
                                             bool hasBody) noexcept {
  auto self = Self();
  try {
    if (result.error) {
      if (hasBody && !result.requestSent) Failover()->OnSendError();
      HandleException(result.error);
      return;
    }
    HandleReply(*result.response);
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdWebRequestStrategy::HandleReply(const platform::http::HttpResponseMessage& reply) {
  // The client reports no character set of its own: the reply's "charset=" decides.
  auto charset = ForceResponseCharSet();
  HttpHeaders headers(reply.headers);
  {
    std::lock_guard lock(_syncObject);
    _httpResponseHeaders = headers;
  }
  if (reply.contentLength >= 0) HttpCmdStats::ResponseLength.fetch_add(reply.contentLength);
  Stop(Take(&HttpCmdWebRequestStrategy::_abortTimer));

  auto request = Request();
  auto response = Response();
  if (!request || !response) throw NullReferenceException();
  auto bodyLength = static_cast<double>(reply.body.size());
  response->InitHttpOnOk(*request, reply.statusCode, reply.contentType, charset, reply.body,
                         headers);
  Log().InfoFormat("{0}: OK ({1}) - {2}ms, {3:0.##}KB ({4:0.##}KB as {5}{6})", Tag(),
                   request->HttpMethod(), ElapsedMilliseconds(),
                   static_cast<double>(reply.contentLength) / 1024, bodyLength / 1024,
                   reply.contentEncoding.empty() ? std::string() : reply.contentEncoding + " + ",
                   reply.contentType);
  CallOnHttpOk();
  CallOnHttpFinished();
  if (RequestExecuting() && _retryNumber.load() > 0) {
    std::optional<std::string> requestId;
    {
      std::lock_guard lock(_syncObject);
      requestId = _requestId;
    }
    Log().WarnFormat("{0}: Result was restored from cache. RequestId: {1}", Tag(),
                     requestId.value_or(std::string()));
    Failover()->OnRequestResultRestored();
  }
  EndRun();
}

void HttpCmdWebRequestStrategy::HandleTimeout(ITimer& timer) noexcept {
  auto self = Self();
  auto taken = Take(&HttpCmdWebRequestStrategy::_abortTimer, &timer);
  if (!taken) return;  // the reply, a failure or an abort came first
  LogFirebase("HandleTimeout");
  Stop(taken);
  try {
    if (_retryNumber.load() == 0) {
      auto failover = Failover();
      failover->OnTimeout();
      auto transfer = Transfer();
      if (transfer && transfer->BytesRead() > 0) failover->OnTimeoutOnRead();
    }
    auto request = Request();
    Log().WarnFormat("{0}: TIMEOUT ({1}ms, {2})", Tag(), ElapsedMilliseconds(),
                     request ? request->HttpMethod() : std::string());
  } catch (...) {
    Log().Error(Format("{0}: Abort() exception", Tag()), std::current_exception());
  }
  AbortRequest(true);
  LogFirebase("RequestAborted");
}

void HttpCmdWebRequestStrategy::AbortRequest(bool trySendRetry) noexcept {
  auto self = Self();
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
    if (auto transfer = Transfer()) {
      Stop(Take(&HttpCmdWebRequestStrategy::_abortTimer));
      transfer->Abort();
    }
    if (!trySendRetry) {
      if (auto retryTimer = Take(&HttpCmdWebRequestStrategy::_retryTimer)) {
        Stop(retryTimer);
        HandleException(
            std::make_exception_ptr(WebException("Aborted", WebExceptionStatus::RequestCanceled)));
      }
    }
  } catch (...) {
    Log().Error(Format("{0}: Abort() exception", Tag()), std::current_exception());
  }
}

void HttpCmdWebRequestStrategy::HandleException(const std::exception_ptr& e) noexcept {
  auto self = Self();
  HttpCmdStats::RequestFailed.fetch_add(1);
  std::exception_ptr failure = e;
  try {
    failure = WrappException(e);
  } catch (...) {
  }
  try {
    Stop(Take(&HttpCmdWebRequestStrategy::_abortTimer));
    Stop(Take(&HttpCmdWebRequestStrategy::_retryTimer));
    auto transfer = Transfer();
    std::string url;
    bool stopwatchRunning;
    std::optional<HttpHeaders> headers;
    {
      std::lock_guard lock(_syncObject);
      url = _url;
      stopwatchRunning = _stopwatch.has_value();
      headers = _httpResponseHeaders;
    }
    if (transfer) {
      const auto* web = ExceptionAs<WebException>(failure);
      bool resolve = !web || web->Status() != WebExceptionStatus::NameResolutionFailure;
      HttpWebRequestExtensions::WriteIPs(_client, url, failure, resolve);
    }
    if (stopwatchRunning) {
      HttpWebRequestExtensions::WriteElapsedMilliseconds(ElapsedMilliseconds(), failure);
    }
    HttpWebRequestExtensions::WriteRetryNumber(_retryNumber.load(), failure);

    if (!ExplicitlyAborting()) {
      auto text =
          Format("{0}: ERROR, {1}\n{2}ms", Tag(), ExceptionMessage(failure), ElapsedMilliseconds());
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
        int32_t retry = _retryNumber.fetch_add(1) + 1;
        int32_t pause = FailoverLimits::RetryTimeout(*failover, retry);
        if (pause == 0) {
          HandleRetry();
          return;
        }
        ArmTimer(&HttpCmdWebRequestStrategy::_retryTimer, pause,
                 &HttpCmdWebRequestStrategy::OnRetryTimer);
        // An Abort that came before the timer was stored found nothing to stop.
        if (ExplicitlyAborting()) {
          if (auto retryTimer = Take(&HttpCmdWebRequestStrategy::_retryTimer)) {
            Stop(retryTimer);
            HandleException(std::make_exception_ptr(
                WebException("Aborted", WebExceptionStatus::RequestCanceled)));
          }
        }
        return;
      }
    }

    failover->OnError(failure);
    auto request = Request();
    if (auto response = Response(); response && request) {
      response->InitHttpOnError(*request, failure, headers, transfer ? transfer->BytesRead() : 0);
    }
  } catch (...) {
    Log().Error(Format("{0}: DOUBLE EXCEPTION", Tag()), std::current_exception());
  }
  Fail(failure);
}

void HttpCmdWebRequestStrategy::OnRetryTimer(ITimer& timer) noexcept {
  auto self = Self();
  auto taken = Take(&HttpCmdWebRequestStrategy::_retryTimer, &timer);
  if (!taken) return;  // an Abort took it first and ended the run
  Stop(taken);
  HandleRetry();
}

void HttpCmdWebRequestStrategy::HandleRetry() noexcept {
  try {
    int32_t retry = _retryNumber.load();
    Log().WarnFormat("{0}: RETRY EXECUTED {1}", Tag(), retry);
    NewResponse();
    SetAttemptTimeout(*Failover(), retry);
  } catch (...) {
    HandleException(std::current_exception());
    return;
  }
  RunAttempt();
}

void HttpCmdWebRequestStrategy::Fail(const std::exception_ptr& failure) noexcept {
  CallOnHttpError(failure);
  CallOnHttpFinished();
  EndRun();
}

void HttpCmdWebRequestStrategy::EndRun() {
  std::lock_guard lock(_syncObject);
  _stopwatch.reset();
  _httpWebRequest.reset();
}

void HttpCmdWebRequestStrategy::ArmTimer(std::shared_ptr<ITimer> HttpCmdWebRequestStrategy::*field,
                                         int32_t dueMs,
                                         void (HttpCmdWebRequestStrategy::*run)(ITimer&)) {
  std::weak_ptr<HttpCmdWebRequestStrategy> weak = Self();
  auto timer = Create(
      *TimerFactory,
      [weak, run](ITimer& fired) {
        if (auto strategy = weak.lock()) ((*strategy).*run)(fired);
      },
      -1, -1);
  {
    std::lock_guard lock(_syncObject);
    this->*field = timer;
  }
  Change(*timer, dueMs, -1);
}

std::shared_ptr<ITimer> HttpCmdWebRequestStrategy::Take(
    std::shared_ptr<ITimer> HttpCmdWebRequestStrategy::*field, const ITimer* expected) {
  std::lock_guard lock(_syncObject);
  if (expected && (this->*field).get() != expected) return nullptr;
  return std::exchange(this->*field, nullptr);
}

void HttpCmdWebRequestStrategy::Stop(const std::shared_ptr<ITimer>& timer) noexcept {
  if (!timer) return;
  try {
    timer->Dispose();
  } catch (...) {
  }
}

std::shared_ptr<platform::http::HttpTransfer> HttpCmdWebRequestStrategy::Transfer() const {
  std::lock_guard lock(_syncObject);
  return _httpWebRequest;
}

int64_t HttpCmdWebRequestStrategy::ElapsedMilliseconds() const {
  std::lock_guard lock(_syncObject);
  return _stopwatch ? _stopwatch->ElapsedMilliseconds() : -1;
}

void HttpCmdWebRequestStrategy::LogFirebase(const char* state) noexcept {
  if (!_firebaseLogsEnabled) return;
  auto firebase = _firebase.Get();
  if (!firebase) return;
  try {
    firebase->LogEvent("HttpCmdWebRequestTimer", {{"State", state}});
  } catch (...) {
  }
}

}  // namespace core
