/*
 * Runs an HTTP command over the engine's web request, passing each attempt between two threads.
 * StartAttempt assembles it on the run's sequence; SendOnMainThread sends it, and OnCompleted
 * turns the result into a Reply or a failure that goes back to the sequence, where HandleReply or
 * HandleFailure finishes the step. The attempt number travels with each hand-off, because a
 * completion or an abort can arrive after a newer attempt has begun and must then be dropped. The
 * web request fields need no lock, since only the main-thread methods touch them.
 */
#include "game/models/network/engine_web_request_strategy.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/engine_web_exception.h"
#include "game/models/network/client_certificate.h"
#include "logging/boundary.h"
#include "platform/http/http_client.h"
#include "platform/http/web_exception.h"

namespace game {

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

void HttpCmdEngineWebRequestStrategy::StartFirstAttempt() { StartAttempt(); }

// An exception leaving this noexcept method would terminate the process, so a failed preparation
// goes to HandleException like a failed attempt. StartFirstAttempt lets it out to its caller
// instead.
void HttpCmdEngineWebRequestStrategy::StartRetryAttempt() noexcept {
  try {
    StartAttempt();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::StartAttempt() {
  AssertOnRunSequence();
  Attempt attempt;
  auto request = BuildAttemptRequest(attempt.url);
  attempt.method = request->HttpMethod();
  attempt.body = request->HttpBody();
  attempt.contentType = request->ContentType();
  attempt.headers = request->HttpHeaders().Fields();
  attempt.headers.emplace_back("Accept", "*/*");
  attempt.headers.emplace_back("Accept-Encoding", "gzip");

  auto failover = Failover();
  const auto retryHeaders = RetryHeaders(*failover);
  // Appended, not merged: a name already in the list stays there, and SendOnMainThread sets both
  // in this order.
  for (const auto& field : retryHeaders.Fields()) attempt.headers.push_back(field);
  if (RetryNumber() > 0) failover->OnRetrySent();

  // Tested before the timer is armed and a number is taken, so an aborted run leaves neither
  // behind. ErrorClassifier counts RequestCanceled as a connection error.
  if (ExplicitlyAborting()) {
    throw WebException("Explicitly aborted", WebExceptionStatus::RequestCanceled);
  }
  ArmAbortTimer();
  // From here on, whatever still arrives for an earlier attempt is stale and gets dropped.
  attempt.id = ++_attempt;
  _mainThreadEvents->DispatchOrEnqueue(kStartTag,
                                       [self = Self(), attempt = std::move(attempt)]() mutable {
                                         self->SendOnMainThread(std::move(attempt));
                                       });
}

void HttpCmdEngineWebRequestStrategy::SendOnMainThread(Attempt attempt) noexcept {
  try {
    std::unique_ptr<platform::engine::UploadHandlerRaw> upload;
    if (attempt.body) {
      upload = std::make_unique<platform::engine::UploadHandlerRaw>(std::move(*attempt.body));
      upload->SetContentType(attempt.contentType);
    }
    auto webRequest = std::make_unique<WebRequest>(
        attempt.url, attempt.method, std::make_unique<platform::engine::DownloadHandlerBuffer>(),
        std::move(upload));
    AttachCertificateHandler(*webRequest, attempt.url);
    for (const auto& [name, value] : attempt.headers) webRequest->SetRequestHeader(name, value);
    // An explicit abort may have come while the attempt was on its way here.
    if (ExplicitlyAborting()) {
      throw WebException("Explicitly aborted", WebExceptionStatus::RequestCanceled);
    }
    auto* sent = webRequest.get();
    auto& operation = sent->SendWebRequest();
    // The member takes the request only after SendWebRequest has returned; if a step above throws,
    // the local pointer frees it and _webRequest never holds an unsent request.
    _webRequest = std::move(webRequest);
    _sendOperation = &operation;
    _webRequestAttempt = attempt.id;
    // A strong pointer here would keep the strategy alive for as long as the operation stores the
    // callback.
    std::weak_ptr<HttpCmdEngineWebRequestStrategy> weak = Self();
    operation.SetCompleted(
        [weak, sent, id = attempt.id](platform::engine::WebRequestAsyncOperation&) {
          auto self = weak.lock();
          // AbortOnMainThread empties _webRequest and a later attempt replaces it, so a callback
          // whose request is no longer the held one does nothing.
          if (!self || self->_webRequest.get() != sent) return;
          self->_sendOperation = nullptr;
          self->OnCompleted(id, std::move(self->_webRequest));
        });
  } catch (...) {
    RunOrPostStep(Self(),
                  [id = attempt.id, failure = std::current_exception()](
                      HttpCmdEngineWebRequestStrategy& self) { self.HandleFailure(id, failure); });
  }
}

void HttpCmdEngineWebRequestStrategy::AttachCertificateHandler(WebRequest& webRequest,
                                                               const std::string& url) {
  // The flag is set before the try, so a construction that threw is not repeated by the retries.
  // The error is reported and swallowed, and the request then goes out under the platform's
  // validation, as with an empty list.
  const bool make = !std::exchange(_certificateHandlerMade, true);
  try {
    // Without trusted certificates the handler would refuse every server: the platform's
    // validation applies then.
    if (make && !ClientCertificate::BuiltIn()->empty()) {
      _certificateHandler = std::make_shared<EngineCertificateHandler>(url);
    }
    if (_certificateHandler) webRequest.SetCertificateHandler(_certificateHandler);
  } catch (...) {
    auto message = base::ExceptionMessage(std::current_exception());
    LogFirebase(
        "SetCertHandler", "Error",
        message.empty() ? std::string("empty") : message.substr(0, kCertHandlerErrorLength));
  }
}

void HttpCmdEngineWebRequestStrategy::OnCompleted(uint64_t attempt,
                                                  std::unique_ptr<WebRequest> webRequest) noexcept {
  auto self = Self();
  try {
    // Only 200 is a success: a 204 without any error flag takes the failure path too.
    const bool ok = webRequest->ResponseCode() == 200 && !webRequest->IsNetworkError() &&
                    !webRequest->IsHttpError();
    if (!ok) {
      // Built before the reset, as it reads the error, flags and code from the request. IsAborting
      // is sampled here because ErrorClassifier treats an aborted failure as a connection error
      // whatever its status.
      auto failure = std::make_exception_ptr(core::EngineWebException(
          webRequest->Error(), webRequest->IsNetworkError(), webRequest->IsHttpError(),
          webRequest->ResponseCode(), IsAborting()));
      webRequest.reset();
      RunOrPostStep(self, [attempt, failure](HttpCmdEngineWebRequestStrategy& strategy) {
        strategy.HandleFailure(attempt, failure);
      });
      return;
    }
    Reply reply;
    reply.headers = core::HttpHeaders(webRequest->GetResponseHeaders());
    const auto data = webRequest->DownloadHandler()->Data();
    // Copied out, since the reply must outlive the web request, which is freed below on the main
    // thread.
    reply.data.assign(data.begin(), data.end());
    reply.contentEncoding = webRequest->GetResponseHeader("Content-Encoding").value_or("");
    reply.contentType = webRequest->GetResponseHeader("Content-Type").value_or("");
    // Counts the body as delivered, before HandleReply inflates it.
    HttpCmdStats::ResponseLength.fetch_add(static_cast<int64_t>(reply.data.size()));
    webRequest.reset();
    // Read off the main thread.
    PostStep(self, [attempt,
                    reply = std::move(reply)](HttpCmdEngineWebRequestStrategy& strategy) mutable {
      strategy.HandleReply(attempt, std::move(reply));
    });
  } catch (...) {
    RunOrPostStep(self, [attempt, failure = std::current_exception()](
                            HttpCmdEngineWebRequestStrategy& strategy) {
      strategy.HandleFailure(attempt, failure);
    });
  }
}

void HttpCmdEngineWebRequestStrategy::HandleFailure(uint64_t attempt,
                                                    const std::exception_ptr& failure) noexcept {
  AssertOnRunSequence();
  // Both tests are needed: the number drops the outcome of an earlier attempt, RunEnded a late
  // outcome of the current one.
  if (attempt != _attempt || RunEnded()) return;
  HandleException(failure);
}

void HttpCmdEngineWebRequestStrategy::HandleReply(uint64_t attempt, Reply reply) noexcept {
  AssertOnRunSequence();
  if (attempt != _attempt || RunEnded()) return;
  try {
    // Stopped first, so that the time spent inflating and reading the body does not count towards
    // the timeout.
    StopAbortTimer();
    // Taken before InflateGzip changes the data, so the log shows the delivered size: 2560 bytes
    // appear as 2.5KB.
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
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdEngineWebRequestStrategy::AbortAttempt() {
  StopAbortTimer();
  // The number is captured by value here because _attempt belongs to the sequence and must not be
  // read on the main thread.
  _mainThreadEvents->DispatchOrEnqueue(
      kAbortTag, [self = Self(), attempt = _attempt] { self->AbortOnMainThread(attempt); });
}

void HttpCmdEngineWebRequestStrategy::AbortOnMainThread(uint64_t attempt) noexcept {
  // No request is held before sending or after completion, and a request of another attempt must
  // not be hit by this abort.
  if (!_webRequest || _webRequestAttempt != attempt) return;
  logging::CatchAndLog(
      Log(),
      [&] {
        auto webRequest = std::move(_webRequest);
        // The callback is removed before Abort, so the direct OnCompleted call below is the one
        // that reports the outcome.
        std::exchange(_sendOperation, nullptr)->SetCompleted(nullptr);
        webRequest->Abort();
        OnCompleted(attempt, std::move(webRequest));
      },
      "{0}: Abort() exception", Tag());
}

void HttpCmdEngineWebRequestStrategy::LogFirebase(std::string_view name, std::string_view key,
                                                  std::string value) noexcept {
  // The service is optional: without it the event is dropped.
  auto firebase = _firebase.Get();
  if (!firebase) return;
  try {
    firebase->LogEvent(name, {{std::string(key), std::move(value)}});
  } catch (...) {
    // Analytics are best effort: a lost event must not disturb the request it describes.
  }
}

}  // namespace game
