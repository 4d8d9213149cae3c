#include "game/models/network/engine_web_request_strategy.h"

#include <utility>

#include "core/models/network/engine_web_exception.h"
#include "core/models/timers/timer_extensions.h"
#include "core/system/exceptions.h"
#include "core/system/format.h"
#include "core/system/thread_pool.h"
#include "game/models/network/client_certificate.h"
#include "platform/http/gzip.h"
#include "platform/http/http_client.h"
#include "platform/http/web_exception.h"

namespace game {

using core::CmdStartingStatus;
using core::Format;
using core::HttpCmdStats;
using core::ITimer;
using platform::engine::WebRequest;
using platform::http::WebException;
using platform::http::WebExceptionStatus;

namespace {
constexpr std::size_t kCertHandlerErrorLength = 100;
}  // namespace

HttpCmdEngineWebRequestStrategy::HttpCmdEngineWebRequestStrategy(
    std::string tag, core::HttpCmdCallbacks callbacks, core::HttpResponseFactory newResponse)
    : HttpCmdStrategy(std::move(tag), std::move(callbacks), std::move(newResponse)) {}

void HttpCmdEngineWebRequestStrategy::Start() {
  auto self = Self();
  try {
    HttpCmdStats::RequestTotal.fetch_add(1);
    {
      std::lock_guard lock(_syncObject);
      _stopwatch = core::Stopwatch::StartNew();
    }
    NewResponse();
    if (CallOnHttpStarting() != CmdStartingStatus::Cached) {
      _mainThreadEvents->DispatchOrEnqueue(kStartTag, [self] { self->StartOnMainThread(); });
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

void HttpCmdEngineWebRequestStrategy::StartOnMainThread() noexcept {
  try {
    RunAttempt();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::RunAttempt() {
  auto request = Request();
  if (!request) throw core::NullReferenceException();
  request->BuildRequest();
  std::string url = *request->Url();
  if (!request->UrlParameters().empty()) url += "?" + request->UrlParameters();

  std::unique_ptr<platform::engine::UploadHandlerRaw> upload;
  if (auto body = request->HttpBody()) {
    upload = std::make_unique<platform::engine::UploadHandlerRaw>(std::move(*body));
    upload->SetContentType(request->ContentType());
  }
  auto webRequest =
      std::make_unique<WebRequest>(url, request->HttpMethod(),
                                   std::make_unique<platform::engine::DownloadHandlerBuffer>(),
                                   std::move(upload));
  AttachCertificateHandler(*webRequest, url);
  for (const auto& [name, value] : request->HttpHeaders().Fields()) {
    webRequest->SetRequestHeader(name, value);
  }
  webRequest->SetRequestHeader("Accept", "*/*");
  webRequest->SetRequestHeader("Accept-Encoding", "gzip");

  auto failover = Failover();
  const int32_t retry = _retryNumber.load();
  if (core::FailoverLimits::Retries(*failover) > 0) {
    std::optional<std::string> requestId;
    if (retry == 0) requestId = failover->GetNextRequestId();
    {
      std::lock_guard lock(_syncObject);
      if (retry == 0) _requestId = requestId;
      requestId = _requestId;
    }
    if (retry > 0) webRequest->SetRequestHeader("retry-number", std::to_string(retry));
    if (requestId) webRequest->SetRequestHeader("request-id", *requestId);
  }
  if (retry > 0) failover->OnRetrySent();

  if (ExplicitlyAborting()) {
    throw WebException("Explicitly aborted", WebExceptionStatus::RequestCanceled);
  }
  ArmTimer(&HttpCmdEngineWebRequestStrategy::_abortTimer, Timeout(),
           &HttpCmdEngineWebRequestStrategy::HandleTimeout);
  auto* sent = webRequest.get();
  auto& operation = sent->SendWebRequest();
  {
    std::lock_guard lock(_syncObject);
    _webRequest = std::move(webRequest);
    _sendOperation = &operation;
  }
  std::weak_ptr<HttpCmdEngineWebRequestStrategy> weak = Self();
  operation.SetCompleted([weak, sent](platform::engine::WebRequestAsyncOperation&) {
    auto self = weak.lock();
    if (!self) return;
    auto webRequest = self->TakeWebRequest();
    if (webRequest.get() == sent) self->OnCompleted(std::move(webRequest));
  });
}

void HttpCmdEngineWebRequestStrategy::AttachCertificateHandler(WebRequest& webRequest,
                                                               const std::string& url) {
  std::shared_ptr<EngineCertificateHandler> handler;
  bool make;
  {
    std::lock_guard lock(_syncObject);
    make = !std::exchange(_certificateHandlerMade, true);
    handler = _certificateHandler;
  }
  try {
    // Without trusted certificates the handler would refuse every server: the platform's
    // validation applies then.
    if (make && !ClientCertificate::BuiltIn()->empty()) {
      handler = std::make_shared<EngineCertificateHandler>(url);
      std::lock_guard lock(_syncObject);
      _certificateHandler = handler;
    }
    if (handler) webRequest.SetCertificateHandler(handler);
  } catch (...) {
    auto message = core::ExceptionMessage(std::current_exception());
    LogFirebase("SetCertHandler", "Error",
                message.empty() ? std::string("empty") : message.substr(0, kCertHandlerErrorLength));
  }
}

void HttpCmdEngineWebRequestStrategy::OnCompleted(std::unique_ptr<WebRequest> webRequest) noexcept {
  auto self = Self();
  try {
    const bool ok = webRequest->ResponseCode() == 200 && !webRequest->IsNetworkError() &&
                    !webRequest->IsHttpError();
    if (!ok) {
      const int32_t state = State();
      auto failure = std::make_exception_ptr(core::EngineWebException(
          webRequest->Error(), webRequest->IsNetworkError(), webRequest->IsHttpError(),
          webRequest->ResponseCode(),
          state == StateAbortedWithRestart || state == StateExplicitlyAborting));
      webRequest.reset();
      HandleException(failure);
      return;
    }
    Reply reply;
    reply.headers = core::HttpHeaders(webRequest->GetResponseHeaders());
    const auto data = webRequest->DownloadHandler()->Data();
    reply.data.assign(data.begin(), data.end());
    reply.contentEncoding = webRequest->GetResponseHeader("Content-Encoding").value_or("");
    reply.contentType = webRequest->GetResponseHeader("Content-Type").value_or("");
    HttpCmdStats::ResponseLength.fetch_add(static_cast<int64_t>(reply.data.size()));
    Stop(Take(&HttpCmdEngineWebRequestStrategy::_abortTimer));
    webRequest.reset();
    core::ThreadPool::Shared().QueueUserWorkItem([self, reply = std::move(reply)] {
      try {
        self->HandleReply(reply);
      } catch (...) {
        self->HandleException(std::current_exception());
      }
    });
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::HandleReply(const Reply& reply) {
  std::optional<std::vector<std::uint8_t>> data;
  if (reply.contentEncoding == "gzip") {
    data = platform::http::GzipDecompress(
        reply.data, platform::http::HttpClientOptions().maxInflatedBytes, &_bytesRead);
  } else {
    data = reply.data;
  }
  {
    std::lock_guard lock(_syncObject);
    _responseHeaders = reply.headers;
  }
  auto request = Request();
  auto response = Response();
  if (!request || !response) throw core::NullReferenceException();
  // The reply's own "charset=" decides; a charset forced on the command is not used here.
  response->InitHttpOnOk(*request, 200, reply.contentType, std::nullopt, std::move(data),
                         reply.headers);
  Log().InfoFormat("{0}: OK ({1}) - {2}ms, {3:0.##}KB ({4}{5})", Tag(), request->HttpMethod(),
                   ElapsedMilliseconds(), static_cast<double>(reply.data.size()) / 1024,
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

void HttpCmdEngineWebRequestStrategy::HandleTimeout(ITimer& timer) noexcept {
  auto self = Self();
  auto taken = Take(&HttpCmdEngineWebRequestStrategy::_abortTimer, &timer);
  if (!taken) return;  // the reply, a failure or an abort came first
  Stop(taken);
  try {
    if (_retryNumber.load() == 0) {
      auto failover = Failover();
      failover->OnTimeout();
      if (_bytesRead.load() > 0) failover->OnTimeoutOnRead();
    }
    auto request = Request();
    Log().WarnFormat("{0}: TIMEOUT ({1}ms, {2})", Tag(), ElapsedMilliseconds(),
                     request ? request->HttpMethod() : std::string());
  } catch (...) {
    Log().Error(Format("{0}: Abort() exception", Tag()), std::current_exception());
  }
  AbortRequest(true);
}

void HttpCmdEngineWebRequestStrategy::AbortRequest(bool trySendRetry) noexcept {
  auto self = Self();
  try {
    _mainThreadEvents->DispatchOrEnqueue(
        kAbortTag, [self, trySendRetry] { self->AbortOnMainThread(trySendRetry); });
  } catch (...) {
    Log().Error(Format("{0}: Abort() exception", Tag()), std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::AbortOnMainThread(bool trySendRetry) noexcept {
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
    platform::engine::WebRequestAsyncOperation* operation = nullptr;
    if (auto webRequest = TakeWebRequest(&operation)) {
      Stop(Take(&HttpCmdEngineWebRequestStrategy::_abortTimer));
      operation->SetCompleted(nullptr);
      webRequest->Abort();
      OnCompleted(std::move(webRequest));
    }
    if (!trySendRetry) {
      if (auto retryTimer = Take(&HttpCmdEngineWebRequestStrategy::_retryTimer)) {
        Stop(retryTimer);
        HandleException(
            std::make_exception_ptr(WebException("Aborted", WebExceptionStatus::RequestCanceled)));
      }
    }
  } catch (...) {
    Log().Error(Format("{0}: Abort() exception", Tag()), std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::HandleException(const std::exception_ptr& e) noexcept {
  auto self = Self();
  HttpCmdStats::RequestFailed.fetch_add(1);
  std::exception_ptr failure = e;
  try {
    failure = WrappException(e);
  } catch (...) {
  }
  try {
    Stop(Take(&HttpCmdEngineWebRequestStrategy::_abortTimer));
    Stop(Take(&HttpCmdEngineWebRequestStrategy::_retryTimer));
    if (!ExplicitlyAborting()) {
      auto text = Format("{0}: ERROR, {1}\n{2}ms", Tag(), core::ExceptionMessage(failure),
                         ElapsedMilliseconds());
      if (IsWarnException(failure)) {
        Log().Warn(text, failure);
      } else {
        Log().Error(text, failure);
      }
    }

    auto failover = Failover();
    if (_retryNumber.load() < core::FailoverLimits::Retries(*failover) &&
        ErrorHandler->IsConnectionError(failure)) {
      int32_t expected = StateAbortedWithRestart;
      CompareExchangeState(expected, StateExecuting);
      if (expected != StateExplicitlyAborting) {
        _bytesRead.store(0);
        int32_t retry = _retryNumber.fetch_add(1) + 1;
        int32_t pause = core::FailoverLimits::RetryTimeout(*failover, retry);
        if (pause == 0) {
          HandleRetry();
          return;
        }
        ArmTimer(&HttpCmdEngineWebRequestStrategy::_retryTimer, pause,
                 &HttpCmdEngineWebRequestStrategy::OnRetryTimer);
        // An Abort that came before the timer was stored found nothing to stop.
        if (ExplicitlyAborting()) {
          if (auto retryTimer = Take(&HttpCmdEngineWebRequestStrategy::_retryTimer)) {
            Stop(retryTimer);
            HandleException(std::make_exception_ptr(
                WebException("Aborted", WebExceptionStatus::RequestCanceled)));
          }
        }
        return;
      }
    }

    failover->OnError(failure);
    std::optional<core::HttpHeaders> headers;
    {
      std::lock_guard lock(_syncObject);
      headers = _responseHeaders;
    }
    auto request = Request();
    if (auto response = Response(); response && request) {
      response->InitHttpOnError(*request, failure, headers, _bytesRead.load());
    }
  } catch (...) {
    Log().Error(Format("{0}: DOUBLE EXCEPTION", Tag()), std::current_exception());
  }
  Fail(failure);
}

void HttpCmdEngineWebRequestStrategy::OnRetryTimer(ITimer& timer) noexcept {
  auto self = Self();
  auto taken = Take(&HttpCmdEngineWebRequestStrategy::_retryTimer, &timer);
  if (!taken) return;  // an Abort took it first and ended the run
  Stop(taken);
  HandleRetry();
}

void HttpCmdEngineWebRequestStrategy::HandleRetry() noexcept {
  auto self = Self();
  try {
    int32_t retry = _retryNumber.load();
    Log().WarnFormat("{0}: RETRY EXECUTED {1}", Tag(), retry);
    _bytesRead.store(0);
    NewResponse();
    SetAttemptTimeout(*Failover(), retry);
    _mainThreadEvents->DispatchOrEnqueue(kStartTag, [self] { self->StartOnMainThread(); });
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::Fail(const std::exception_ptr& failure) noexcept {
  CallOnHttpError(failure);
  CallOnHttpFinished();
  EndRun();
}

void HttpCmdEngineWebRequestStrategy::EndRun() {
  std::lock_guard lock(_syncObject);
  _stopwatch.reset();
}

void HttpCmdEngineWebRequestStrategy::ArmTimer(
    std::shared_ptr<ITimer> HttpCmdEngineWebRequestStrategy::*field, int32_t dueMs,
    void (HttpCmdEngineWebRequestStrategy::*run)(ITimer&)) {
  std::weak_ptr<HttpCmdEngineWebRequestStrategy> weak = Self();
  auto timer = core::Create(
      *TimerFactory,
      [weak, run](ITimer& fired) {
        if (auto strategy = weak.lock()) ((*strategy).*run)(fired);
      },
      -1, -1);
  {
    std::lock_guard lock(_syncObject);
    this->*field = timer;
  }
  core::Change(*timer, dueMs, -1);
}

std::shared_ptr<ITimer> HttpCmdEngineWebRequestStrategy::Take(
    std::shared_ptr<ITimer> HttpCmdEngineWebRequestStrategy::*field, const ITimer* expected) {
  std::lock_guard lock(_syncObject);
  if (expected && (this->*field).get() != expected) return nullptr;
  return std::exchange(this->*field, nullptr);
}

void HttpCmdEngineWebRequestStrategy::Stop(const std::shared_ptr<ITimer>& timer) noexcept {
  if (!timer) return;
  try {
    timer->Dispose();
  } catch (...) {
  }
}

std::unique_ptr<WebRequest> HttpCmdEngineWebRequestStrategy::TakeWebRequest(
    platform::engine::WebRequestAsyncOperation** sendOperation) {
  std::lock_guard lock(_syncObject);
  auto operation = std::exchange(_sendOperation, nullptr);
  if (sendOperation) *sendOperation = operation;
  return std::move(_webRequest);
}

int64_t HttpCmdEngineWebRequestStrategy::ElapsedMilliseconds() const {
  std::lock_guard lock(_syncObject);
  return _stopwatch ? _stopwatch->ElapsedMilliseconds() : -1;
}

void HttpCmdEngineWebRequestStrategy::LogFirebase(std::string_view name, std::string_view key,
                                                  std::string value) noexcept {
  auto firebase = _firebase.Get();
  if (!firebase) return;
  try {
    firebase->LogEvent(name, {{std::string(key), std::move(value)}});
  } catch (...) {
  }
}

}  // namespace game
