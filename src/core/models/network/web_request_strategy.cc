#include "core/models/network/web_request_strategy.h"

#include <array>
#include <chrono>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/http_web_request_extensions.h"
#include "platform/http/gzip.h"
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

void HttpCmdWebRequestStrategy::StartFirstAttempt() { RunAttempt(); }

void HttpCmdWebRequestStrategy::RunAttempt() noexcept {
  AssertOnRunSequence();
  auto self = Self();
  try {
    std::string url;
    auto request = BuildAttemptRequest(url);

    platform::http::HttpRequestMessage message;
    message.url = url;
    message.method = request->HttpMethod();
    message.headers = request->HttpHeaders().Fields();
    message.contentType = request->ContentType();
    message.keepAlive = true;
    message.decodeGzip = false;  // the body is read through the channel before it is inflated

    // After the client's "Accept" and "Accept-Encoding".
    const int32_t retry = RetryNumber();
    auto failover = Failover();
    message.headersAfterAccept = RetryHeaders(*failover).Fields();

    if (ExplicitlyAborting()) {
      throw WebException("Expilicitly aborted", WebExceptionStatus::RequestCanceled);
    }
    const int32_t timeout = Timeout();
    ArmAbortTimer();
    if (timeout > 0) message.timeout = std::chrono::milliseconds(int64_t{timeout} + kBackstopMs);
    message.body = request->HttpBody();
    const bool hasBody = message.body.has_value();
    _url = url;
    const uint64_t attempt = ++_attempt;
    // The completion holds the strategy until the client has completed the transfer; it
    // arrives on the sequence, after this step.
    _httpWebRequest = _client.Send(
        std::move(message),
        [self, attempt, hasBody](platform::http::HttpResult result) mutable {
          RunOrPostStep(self, [attempt, hasBody, result = std::move(result)](
                                  HttpCmdWebRequestStrategy& strategy) mutable {
            strategy.HandleResult(attempt, std::move(result), hasBody);
          });
        },
        [failover, retry, hasBody] {
          if (retry > 0 && hasBody) failover->OnRetrySent();
        });
  } catch (...) {
    auto e = std::current_exception();
    try {
      Failover()->OnSendError();
    } catch (...) {
      // The send failure handled below is the one to report; a failing counter must not hide it.
    }
    HandleException(e);
  }
}

void HttpCmdWebRequestStrategy::HandleResult(uint64_t attempt, platform::http::HttpResult result,
                                             bool hasBody) noexcept {
  AssertOnRunSequence();
  if (attempt != _attempt || RunEnded()) return;
  try {
    if (result.error) {
      if (hasBody && !result.requestSent) Failover()->OnSendError();
      HandleException(result.error);
      return;
    }
    HandleReply(attempt, std::move(result.response));
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void HttpCmdWebRequestStrategy::HandleReply(
    uint64_t attempt, std::shared_ptr<const platform::http::HttpResponseMessage> reply) {
  SetResponseHeaders(HttpHeaders(reply->headers));
  auto factory = _channelFactory.Get();
  if (!factory) {
    FinishReply(*reply, reply->body);
    return;
  }
  // Read off the sequence, before the abort timer stops, so that a timeout can still end a
  // slow channel.
  std::weak_ptr<HttpCmdWebRequestStrategy> weak = Self();
  Executor->Post([weak, factory = std::move(factory), attempt, reply = std::move(reply)] {
    std::vector<std::uint8_t> body;
    std::exception_ptr failure;
    try {
      body = ReadFrom(*factory, weak, reply->body, reply->contentLength);
    } catch (...) {
      failure = std::current_exception();
    }
    auto self = weak.lock();
    if (!self) return;
    RunOrPostStep(self, [attempt, reply, body = std::move(body),
                         failure](HttpCmdWebRequestStrategy& strategy) mutable {
      if (attempt != strategy._attempt || strategy.RunEnded()) return;
      if (failure) {
        strategy.HandleException(failure);
        return;
      }
      try {
        strategy.FinishReply(*reply, std::move(body));
      } catch (...) {
        strategy.HandleException(std::current_exception());
      }
    });
  });
}

void HttpCmdWebRequestStrategy::FinishReply(const platform::http::HttpResponseMessage& reply,
                                            std::vector<std::uint8_t> body) {
  AssertOnRunSequence();
  // The client reports no character set of its own: the reply's "charset=" decides.
  auto charset = ForceResponseCharSet();
  if (reply.contentLength >= 0) HttpCmdStats::ResponseLength.fetch_add(reply.contentLength);
  StopAbortTimer();
  if (!body.empty()) InflateGzip(body, reply.contentEncoding, _client.MaxInflatedBytes());

  auto request = Request();
  auto response = Response();
  if (!request || !response) throw base::NullReferenceException();
  auto bodyLength = static_cast<double>(body.size());
  response->InitHttpOnOk(*request, reply.statusCode, reply.contentType, charset, std::move(body),
                         HttpHeaders(reply.headers));
  Log().InfoFormat("{0}: OK ({1}) - {2}ms, {3:0.##}KB ({4:0.##}KB as {5}{6})", Tag(),
                   request->HttpMethod(), ElapsedMilliseconds(),
                   static_cast<double>(reply.contentLength) / 1024, bodyLength / 1024,
                   reply.contentEncoding.empty() ? std::string() : reply.contentEncoding + " + ",
                   reply.contentType);
  CompleteOk();
}

std::vector<std::uint8_t> HttpCmdWebRequestStrategy::ReadFrom(
    IChannelFactory& factory, const std::weak_ptr<HttpCmdWebRequestStrategy>& strategy,
    const std::vector<std::uint8_t>& body, int64_t estimatedLength) {
  auto channel = factory.Create(std::make_unique<MemoryStream>(body), [strategy] {
    auto alive = strategy.lock();
    return alive && alive->IsAborting();
  });
  std::vector<std::uint8_t> data;
  data.reserve(platform::http::ReservedCapacity(estimatedLength));
  std::array<std::uint8_t, platform::http::kBufferSize> block;
  try {
    int32_t n;
    while ((n = channel->Read(block.data(), 0, static_cast<int32_t>(block.size()))) > 0) {
      data.insert(data.end(), block.begin(), block.begin() + n);
    }
  } catch (...) {
    channel->Dispose();
    throw;
  }
  channel->Dispose();
  return data;
}

void HttpCmdWebRequestStrategy::AbortAttempt() {
  if (_httpWebRequest) {
    StopAbortTimer();
    _httpWebRequest->Abort();
  }
}

int64_t HttpCmdWebRequestStrategy::BytesRead() const noexcept {
  // The client counts the bytes that came over the wire; the strategy those it inflated.
  return (_httpWebRequest ? _httpWebRequest->BytesRead() : 0) + HttpCmdStrategy::BytesRead();
}

void HttpCmdWebRequestStrategy::AttachDiagnostics(const std::exception_ptr& failure) {
  if (_httpWebRequest) {
    const auto* web = base::ExceptionAs<WebException>(failure);
    bool resolve = !web || web->Status() != WebExceptionStatus::NameResolutionFailure;
    HttpWebRequestExtensions::WriteIPs(_client, _url, failure, resolve);
  }
  if (const int64_t elapsed = ElapsedMilliseconds(); elapsed >= 0) {
    HttpWebRequestExtensions::WriteElapsedMilliseconds(elapsed, failure);
  }
  HttpWebRequestExtensions::WriteRetryNumber(RetryNumber(), failure);
}

void HttpCmdWebRequestStrategy::ReleaseRun() noexcept { _httpWebRequest.reset(); }

void HttpCmdWebRequestStrategy::LogTimerEvent(const char* state) noexcept {
  if (!_firebaseLogsEnabled) return;
  auto firebase = _firebase.Get();
  if (!firebase) return;
  try {
    firebase->LogEvent("HttpCmdWebRequestTimer", {{"State", state}});
  } catch (...) {
    // Analytics are best effort: a lost event must not disturb the request it describes.
  }
}

}  // namespace core
