#include "core/models/network/web_request_strategy.h"

#include <array>
#include <chrono>
#include <utility>

#include "core/models/network/http_web_request_extensions.h"
#include "core/system/exceptions.h"
#include "core/system/thread_pool.h"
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

void HttpCmdWebRequestStrategy::StartFirstAttempt() {
  ThreadPool::Shared().QueueUserWorkItem([self = Self()] { self->RunAttempt(); });
}

void HttpCmdWebRequestStrategy::RunAttempt() noexcept {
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

    const int32_t retry = RetryNumber();
    const auto retryHeaders = RetryHeaders(*Failover());
    for (const auto& field : retryHeaders.Fields()) message.headers.push_back(field);

    if (ExplicitlyAborting()) {
      throw WebException("Expilicitly aborted", WebExceptionStatus::RequestCanceled);
    }
    const int32_t timeout = Timeout();
    ArmAbortTimer();
    if (timeout > 0) message.timeout = std::chrono::milliseconds(int64_t{timeout} + kBackstopMs);
    message.body = request->HttpBody();
    bool hasBody = message.body.has_value();
    int64_t attempt;
    {
      std::lock_guard lock(_syncObject);
      _url = url;
      attempt = ++_attempt;
    }
    auto transfer = _client.Send(
        std::move(message),
        [self, hasBody](const platform::http::HttpResult& result) {
          self->HandleResult(result, hasBody);
        },
        [self, retry, hasBody] {
          if (retry > 0 && hasBody) self->Failover()->OnRetrySent();
        });
    {
      // A quick reply may have ended the attempt, or the run, already: a transfer kept then
      // would keep this strategy alive through its completion callback.
      std::lock_guard lock(_syncObject);
      if (_ended || _attempt != attempt) return;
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

void HttpCmdWebRequestStrategy::HandleResult(const platform::http::HttpResult& result,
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
  SetResponseHeaders(headers);
  // Read before the abort timer stops, so that a timeout can still end a slow channel.
  auto body = ReadFrom(reply.body, reply.contentLength);
  if (reply.contentLength >= 0) HttpCmdStats::ResponseLength.fetch_add(reply.contentLength);
  StopAbortTimer();
  if (!body.empty()) InflateGzip(body, reply.contentEncoding, _client.MaxInflatedBytes());

  auto request = Request();
  auto response = Response();
  if (!request || !response) throw NullReferenceException();
  auto bodyLength = static_cast<double>(body.size());
  response->InitHttpOnOk(*request, reply.statusCode, reply.contentType, charset, std::move(body),
                         headers);
  Log().InfoFormat("{0}: OK ({1}) - {2}ms, {3:0.##}KB ({4:0.##}KB as {5}{6})", Tag(),
                   request->HttpMethod(), ElapsedMilliseconds(),
                   static_cast<double>(reply.contentLength) / 1024, bodyLength / 1024,
                   reply.contentEncoding.empty() ? std::string() : reply.contentEncoding + " + ",
                   reply.contentType);
  CompleteOk();
}

std::vector<std::uint8_t> HttpCmdWebRequestStrategy::ReadFrom(const std::vector<std::uint8_t>& body,
                                                              int64_t estimatedLength) {
  auto factory = _channelFactory.Get();
  if (!factory) return body;
  std::weak_ptr<HttpCmdWebRequestStrategy> weak = Self();
  auto channel = factory->Create(std::make_unique<MemoryStream>(body), [weak] {
    auto strategy = weak.lock();
    return strategy && strategy->IsAborting();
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
  if (auto transfer = Transfer()) {
    StopAbortTimer();
    transfer->Abort();
  }
}

int64_t HttpCmdWebRequestStrategy::BytesRead() const noexcept {
  // The client counts the bytes that came over the wire; the strategy those it inflated.
  auto transfer = Transfer();
  return (transfer ? transfer->BytesRead() : 0) + HttpCmdStrategy::BytesRead();
}

void HttpCmdWebRequestStrategy::AttachDiagnostics(const std::exception_ptr& failure) {
  std::shared_ptr<platform::http::HttpTransfer> transfer;
  std::string url;
  {
    std::lock_guard lock(_syncObject);
    transfer = _httpWebRequest;
    url = _url;
  }
  if (transfer) {
    const auto* web = ExceptionAs<WebException>(failure);
    bool resolve = !web || web->Status() != WebExceptionStatus::NameResolutionFailure;
    HttpWebRequestExtensions::WriteIPs(_client, url, failure, resolve);
  }
  if (const int64_t elapsed = ElapsedMilliseconds(); elapsed >= 0) {
    HttpWebRequestExtensions::WriteElapsedMilliseconds(elapsed, failure);
  }
  HttpWebRequestExtensions::WriteRetryNumber(RetryNumber(), failure);
}

void HttpCmdWebRequestStrategy::ReleaseRun() noexcept {
  std::lock_guard lock(_syncObject);
  _ended = true;
  _httpWebRequest.reset();
}

std::shared_ptr<platform::http::HttpTransfer> HttpCmdWebRequestStrategy::Transfer() const {
  std::lock_guard lock(_syncObject);
  return _httpWebRequest;
}

void HttpCmdWebRequestStrategy::LogTimerEvent(const char* state) noexcept {
  if (!_firebaseLogsEnabled) return;
  auto firebase = _firebase.Get();
  if (!firebase) return;
  try {
    firebase->LogEvent("HttpCmdWebRequestTimer", {{"State", state}});
  } catch (...) {
  }
}

}  // namespace core
