#pragma once

// The records the system HTTP client exchanges with its callers.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

// Header fields in wire order; a name may repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Equality with ASCII letter case ignored, as header names and host names compare.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept;

// The value of the first field of that name (names compare case-insensitively); none when absent.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);

// Consulted, instead of chain validation, with the leaf certificate (DER) of every TLS connection
// of a request that carries it. Runs on the thread driving the transfer (the client's IO thread,
// or a sender inside HttpClient::Send): thread-safe, quick, and must not call back into the
// client. An exception counts as a refusal.
class CertificateHandler {
 public:
  virtual ~CertificateHandler() = default;
  virtual bool ValidateCertificate(std::span<const std::uint8_t> certificateData) = 0;
};

// Takes the body of a successful reply (200, or 206 when partial content is accepted) in place
// of the response record: Write runs on the thread driving the transfer (the client's IO
// thread), must be quick, must not call back into the client, and answers false to abort the
// transfer (its own cap, a failed write), which then fails MessageLengthLimitExceeded. The bytes
// it takes are neither collected nor capped by the client.
struct HttpResponseMessage;

class IHttpBodySink {
 public:
  virtual ~IHttpBodySink() = default;
  // Once, before the first bytes, with the reply's status line and header fields (no body).
  virtual bool Begin(const HttpResponseMessage& head) = 0;
  virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
};

struct HttpRequestMessage {
  std::string url;  // http or https only, query included
  std::string method = "GET";
  // Sent in this order, before "Content-Type", "Accept: */*" and "Accept-Encoding: gzip", which
  // the client writes itself and refuses here, as it refuses the framing fields ("Host",
  // "Content-Length", "Connection", "Transfer-Encoding", "Expect"). Names are tokens; values hold
  // no control byte other than tab; an empty value is sent as an empty field.
  HttpHeaders headers;
  // Sent after "Accept-Encoding", in this order, under the rules of `headers`.
  HttpHeaders headersAfterAccept;
  std::string contentType;  // none when empty
  // Sent with a Content-Length; a POST without body sends "Content-Length: 0". GET refuses one.
  std::optional<std::vector<std::uint8_t>> body;
  bool keepAlive = true;  // false: "Connection: close", and the connection is not reused
  // The whole exchange; Timeout when it runs out (queueing for a free connection included).
  // Zero means no limit.
  std::chrono::milliseconds timeout{0};
  // When set, replaces chain validation (the host check stays); its connections are never shared.
  std::shared_ptr<CertificateHandler> certificateHandler;
  // When the reply's "Content-Encoding" is exactly "gzip", the body is handed over inflated
  // (only while acceptEncoding is "gzip").
  bool decodeGzip = true;
  // The value of the "Accept-Encoding" line the client writes (downloads ask for identity:
  // "identity;q=1.0, *;q=0.0"); under the rules of header values.
  std::string acceptEncoding = "gzip";
  // The body of a successful reply goes to the sink instead of HttpResponseMessage::body.
  std::shared_ptr<IHttpBodySink> bodySink;
  // 206 is a success too (a ranged request), with its "Content-Range".
  bool acceptPartialContent = false;
  // No body byte for this long fails as Timeout; zero: no such limit.
  std::chrono::seconds stallTimeout{0};
  // Redirects followed, never from https to http; 0 follows none.
  int maxRedirects = 0;
  // Where a redirect may lead (the absolute address of each hop); a refused hop fails the
  // request as a ServerProtocolViolation before it is asked. None: any the rule above allows.
  std::function<bool(std::string_view url)> allowRedirectTo;
};

struct HttpResponseMessage {
  int32_t statusCode = 0;
  std::string statusDescription;  // the reason phrase of the status line
  HttpHeaders headers;            // of the final response (interim 1xx responses dropped)
  std::string contentType;        // the full "Content-Type" value, parameters included
  std::string contentEncoding;    // the "Content-Encoding" value as sent
  int64_t contentLength = -1;     // declared by "Content-Length"; -1 when unknown
  int64_t rawLength = 0;          // body bytes as they came over the wire
  bool decompressed = false;      // the body was gzip-inflated
  std::vector<std::uint8_t> body;
};

// The outcome of one request: exactly one of reply-with-status-200 or error, except that an HTTP
// error status gives both the WebException (ProtocolError) and the reply it carries.
struct HttpResult {
  std::shared_ptr<const HttpResponseMessage> response;  // any complete reply
  std::exception_ptr error;                             // a WebException or an ArgumentException
  bool requestSent = false;  // the request, body included, was fully handed to the connection
};

}  // namespace platform::http
