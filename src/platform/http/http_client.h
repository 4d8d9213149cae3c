#pragma once

// The system HTTP client over libcurl: one multi handle per client, driven under one lock by the
// thread that sends (Send starts its transfer itself: on a kept-alive connection the request is
// written before Send returns) and by the client's IO thread, which waits for the replies. Neither
// runs a caller's completion: every completion runs on the client's executor. HTTP/1.1 only, with
// keep-alive connections reused per server up to the connection limit; no redirect is followed;
// TLS peer and host verification are always on (see tls_verification.h for the one hook).
//
//   auto transfer = HttpClient::Shared().Send(std::move(request),
//       [](HttpResult result) { ... on the client's executor ... });
//   transfer->Abort();  // any thread; completes it with RequestCanceled unless already done
//
// Failures arrive as HttpResult::error, a WebException whose status classifies them:
// NameResolutionFailure, ConnectFailure (inner SocketException), Timeout, SecureChannelFailure
// (handshake), TrustFailure (certificate refused), SendFailure, ReceiveFailure (also a reply cut
// inside its head, a cut body or one that does not inflate), ConnectionClosed (closed without a
// reply, also a kept-alive connection that died under the request), ServerProtocolViolation (also a
// malformed or conflicting "Content-Length"; that connection is closed), RequestCanceled (Abort),
// MessageLengthLimitExceeded (a reply above its cap; not worth a retry), UnknownError, and
// ProtocolError for every status other than 200, carrying the reply. No other failure carries one.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/executor.h"
#include "base/once_callback.h"
#include "platform/http/http_message.h"

namespace platform::http {

namespace detail {
class HttpClientCore;
}  // namespace detail

struct HttpClientOptions {
  // Simultaneous connections to one server (scheme, host and port); more requests wait.
  std::size_t maxConnectionsPerServer = 10;
  // Reply caps: body bytes as received, and after gzip inflation.
  std::size_t maxResponseBytes = std::size_t{32} << 20;
  std::size_t maxInflatedBytes = std::size_t{64} << 20;
  // PEM certificates trusted besides the system's roots (tests use their own authority).
  std::string extraTrustedCertificatesPem;
  // Never use a proxy from the environment (tests, so loopback traffic stays on loopback).
  bool noProxy = false;
  // Where completions run; the process's executor (the thread pool) when empty.
  std::shared_ptr<base::IExecutor> executor;
};

class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  // Completes the request with RequestCanceled unless it has completed; any thread, idempotent.
  virtual void Abort() = 0;
  // Body bytes received so far, raw and inflated together.
  virtual int64_t BytesRead() const noexcept = 0;
};

// What the transport asks of the client; tests of the transport script their own.
class IHttpClient {
 public:
  // Runs once on the client's executor with the outcome. An exception it lets escape goes
  // where the executor sends its tasks' exceptions (the pool's unhandled-exception handler).
  using CompletionCallback = base::OnceCallback<void(HttpResult)>;
  // Runs once when the request and its whole body were handed over, on the thread driving the
  // transfer then: the IO thread, or the sender inside Send. Must be quick and must not call into
  // the client. An exception it throws fails the request with that exception.
  using SentCallback = base::OnceCallback<void()>;

  virtual ~IHttpClient() = default;
  virtual std::shared_ptr<HttpTransfer> Send(HttpRequestMessage request,
                                             CompletionCallback onComplete,
                                             SentCallback onRequestSent = {}) = 0;
  virtual std::vector<std::string> UsedAddresses(std::string_view url) const = 0;
  virtual std::vector<std::string> UsingAddresses(std::string_view url) const = 0;
  // The cap on a reply body after gzip inflation, for callers that inflate bodies themselves.
  virtual std::size_t MaxInflatedBytes() const noexcept = 0;
};

class HttpClient final : public IHttpClient {
 public:
  // The process-wide client; never destroyed. Its options are the defaults unless
  // ConfigureShared gave others before its first use.
  static HttpClient& Shared();
  // The options of the process-wide client (the reply caps come from settings this way). Once
  // Shared() has been called: InvalidOperationException.
  static void ConfigureShared(HttpClientOptions options);

  explicit HttpClient(HttpClientOptions options = {});
  // Completes every transfer not yet completed with RequestCanceled and joins the IO thread.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request. A request the client refuses before sending (a URL that is not http or
  // https with a host after "//", a header name that is not a token, a header value or content
  // type with a control byte other than tab, a header the client writes itself, a body with GET)
  // throws base::ArgumentException and sends nothing. libcurl never makes the request a second
  // time: when a reused connection dies before any reply, the transfer fails ConnectionClosed.
  std::shared_ptr<HttpTransfer> Send(HttpRequestMessage request, CompletionCallback onComplete,
                                     SentCallback onRequestSent = {}) override;

  // The transfers that have not completed yet. A transfer leaves the count when its completion
  // has been posted to the executor. Thread-safe.
  std::size_t ActiveTransfers() const;

  // curl's trace of every new request on stderr (request headers included): a developer switch.
  void SetVerbose(bool verbose) noexcept { _verbose.store(verbose); }

  std::size_t MaxInflatedBytes() const noexcept override;

  // The remote addresses the client's connections to the URL's server have ever connected to,
  // and those of its connections open now, in the order first seen. Thread-safe.
  std::vector<std::string> UsedAddresses(std::string_view url) const override;
  std::vector<std::string> UsingAddresses(std::string_view url) const override;

  // The addresses the host name resolves to now (blocks; never call it on the IO thread). A
  // name that does not resolve is a SocketException HostNotFound.
  static std::vector<std::string> ResolveHost(const std::string& host);

  // The server key of a URL: "scheme://host:port", host in lower case, default port filled in.
  // Throws base::ArgumentException for a URL that is not http or https with a host.
  static std::string ServerKey(std::string_view url);
  // The URL's host in lower case, as ServerKey reads it.
  static std::string Host(std::string_view url);

 private:
  std::shared_ptr<detail::HttpClientCore> _core;
  std::atomic<bool> _verbose{false};
};

}  // namespace platform::http
