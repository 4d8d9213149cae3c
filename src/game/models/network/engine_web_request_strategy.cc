#include "game/models/network/engine_web_request_strategy.h"

#include <utility>

#include "core/models/network/engine_web_exception.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "base/thread_pool.h"
#include "game/models/network/client_certificate.h"
#include "platform/http/http_client.h"
#include "platform/http/web_exception.h"

namespace game {

using base::Format;
using core::HttpCmdStats;
using platform::engine::WebRequest;
using platform::http::WebException;
using platform::http::WebExceptionStatus;

namespace {
constexpr std::size_t kCertHandlerErrorLength = 100;
}  // namespace

HttpCmdEngineWebRequestStrategy::HttpCmdEngineWebRequestStrategy(
    std::string tag, core::HttpCmdCallbacks callbacks, core::HttpResponseFactory newResponse)
    : HttpCmdStrategy(std::move(tag), std::move(callbacks), std::move(newResponse)) {}

void HttpCmdEngineWebRequestStrategy::StartFirstAttempt() {
  _mainThreadEvents->DispatchOrEnqueue(kStartTag, [self = Self()] { self->StartOnMainThread(); });
}

void HttpCmdEngineWebRequestStrategy::StartRetryAttempt() noexcept {
  try {
    StartFirstAttempt();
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
  std::string url;
  auto request = BuildAttemptRequest(url);

  std::unique_ptr<platform::engine::UploadHandlerRaw> upload;
  if (auto body = request->HttpBody()) {
    upload = std::make_unique<platform::engine::UploadHandlerRaw>(std::move(*body));
    upload->SetContentType(request->ContentType());
  }
  auto webRequest = std::make_unique<WebRequest>(
      url, request->HttpMethod(), std::make_unique<platform::engine::DownloadHandlerBuffer>(),
      std::move(upload));
  AttachCertificateHandler(*webRequest, url);
  for (const auto& [name, value] : request->HttpHeaders().Fields()) {
    webRequest->SetRequestHeader(name, value);
  }
  webRequest->SetRequestHeader("Accept", "*/*");
  webRequest->SetRequestHeader("Accept-Encoding", "gzip");

  auto failover = Failover();
  const auto retryHeaders = RetryHeaders(*failover);
  for (const auto& [name, value] : retryHeaders.Fields()) {
    webRequest->SetRequestHeader(name, value);
  }
  if (RetryNumber() > 0) failover->OnRetrySent();

  if (ExplicitlyAborting()) {
    throw WebException("Explicitly aborted", WebExceptionStatus::RequestCanceled);
  }
  ArmAbortTimer();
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
    auto message = base::ExceptionMessage(std::current_exception());
    LogFirebase(
        "SetCertHandler", "Error",
        message.empty() ? std::string("empty") : message.substr(0, kCertHandlerErrorLength));
  }
}

void HttpCmdEngineWebRequestStrategy::OnCompleted(std::unique_ptr<WebRequest> webRequest) noexcept {
  auto self = Self();
  try {
    const bool ok = webRequest->ResponseCode() == 200 && !webRequest->IsNetworkError() &&
                    !webRequest->IsHttpError();
    if (!ok) {
      auto failure = std::make_exception_ptr(core::EngineWebException(
          webRequest->Error(), webRequest->IsNetworkError(), webRequest->IsHttpError(),
          webRequest->ResponseCode(), IsAborting()));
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
    StopAbortTimer();
    webRequest.reset();
    base::ThreadPool::Shared().QueueUserWorkItem([self, reply = std::move(reply)]() mutable {
      try {
        self->HandleReply(std::move(reply));
      } catch (...) {
        self->HandleException(std::current_exception());
      }
    });
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::HandleReply(Reply reply) {
  const auto rawLength = static_cast<double>(reply.data.size());
  InflateGzip(reply.data, reply.contentEncoding,
              platform::http::HttpClient::Shared().MaxInflatedBytes());
  SetResponseHeaders(reply.headers);
  auto request = Request();
  auto response = Response();
  if (!request || !response) throw base::NullReferenceException();
  // The reply's own "charset=" decides; a charset forced on the command is not used here.
  response->InitHttpOnOk(*request, 200, reply.contentType, std::nullopt, std::move(reply.data),
                         reply.headers);
  Log().InfoFormat("{0}: OK ({1}) - {2}ms, {3:0.##}KB ({4}{5})", Tag(), request->HttpMethod(),
                   ElapsedMilliseconds(), rawLength / 1024,
                   reply.contentEncoding.empty() ? std::string() : reply.contentEncoding + " + ",
                   reply.contentType);
  CompleteOk();
}

void HttpCmdEngineWebRequestStrategy::AbortRequest(bool trySendRetry) noexcept {
  auto self = Self();
  try {
    _mainThreadEvents->DispatchOrEnqueue(kAbortTag,
                                         [self, trySendRetry] { self->AbortNow(trySendRetry); });
  } catch (...) {
    Log().Error(Format("{0}: Abort() exception", Tag()), std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::AbortAttempt() {
  platform::engine::WebRequestAsyncOperation* operation = nullptr;
  if (auto webRequest = TakeWebRequest(&operation)) {
    StopAbortTimer();
    operation->SetCompleted(nullptr);
    webRequest->Abort();
    OnCompleted(std::move(webRequest));
  }
}

std::unique_ptr<WebRequest> HttpCmdEngineWebRequestStrategy::TakeWebRequest(
    platform::engine::WebRequestAsyncOperation** sendOperation) {
  std::lock_guard lock(_syncObject);
  auto operation = std::exchange(_sendOperation, nullptr);
  if (sendOperation) *sendOperation = operation;
  return std::move(_webRequest);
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
