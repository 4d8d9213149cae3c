// The public HTTP client; its IO thread is in http_client_core.cc, libcurl's callbacks
// of a transfer in http_client_callbacks.cc.

#include "platform/http/http_client.h"

#include <curl/curl.h>
#include <netdb.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "platform/http/curl_errors.h"
#include "platform/http/http_client_core.h"
#include "platform/http/server_address.h"
#include "platform/http/web_exception.h"

namespace platform::http {

using detail::AddressText;
using detail::Canceled;
using detail::HeaderLines;
using detail::OnBody;
using detail::OnCloseSocket;
using detail::OnHeader;
using detail::OnOpenSocket;
using detail::OnPreRequest;
using detail::OnProgress;
using detail::OnSslContext;
using detail::Transfer;

namespace {

// The fields the client writes itself, or that frame the message.
constexpr std::array<std::string_view, 8> kReservedHeaders{
    "Accept", "Accept-Encoding", "Content-Type",      "Content-Length",
    "Host",   "Connection",      "Transfer-Encoding", "Expect"};

// The characters of an HTTP token, which a header name is made of.
bool IsTokenChar(char c) noexcept {
  // Explicit ranges keep the test independent of the locale, unlike isalnum. Space and colon fail
  // it, since either would end the name early on the header line.
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A field value holds no control byte but tab; bytes from 0x80 on pass as opaque text.
void CheckValue(std::string_view value) {
  // The explicit length 3 makes the NUL part of the searched set; a plain literal would stop
  // before it. A CR or LF in a value would begin a new header line.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    throw base::ArgumentException("Specified value has invalid CRLF characters.", "value");
  }
  if (std::any_of(value.begin(), value.end(), [](char c) {
        // Where char is signed, a byte such as 0xC3 is negative and would count as below 0x20; the
        // cast lets it pass.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
      })) {
    throw base::ArgumentException("Specified value has invalid Control characters.", "value");
  }
}

void CheckHeader(const std::string& name, const std::string& value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) {
    throw base::ArgumentException("Specified value has invalid HTTP Header characters.", "name");
  }
  CheckValue(value);
  for (std::string_view reserved : kReservedHeaders) {
    if (EqualsIgnoreCase(name, reserved)) {
      throw base::ArgumentException(
          "The '" + name + "' header must be modified using the appropriate property or method.",
          "name");
    }
  }
}

// Options waiting for the shared client to be built. Once `taken` is set it is never cleared, and
// both fields are touched only under syncObject.
struct SharedClientOptions {
  std::mutex syncObject;
  HttpClientOptions options;
  bool taken = false;
};

SharedClientOptions& SharedOptions() {
  static base::NoDestructor<SharedClientOptions> options;
  return options.Get();
}

// The options of the process-wide client; ConfigureShared refuses new ones from now on.
HttpClientOptions TakeSharedOptions() {
  auto& pending = SharedOptions();
  std::lock_guard lock(pending.syncObject);
  pending.taken = true;
  return pending.options;
}

// Taking the options in the member initialiser ties it to the one-time construction of the static
// in Shared(). The lock then settles a race with ConfigureShared: its options are either used or
// refused, never silently dropped.
struct SharedClient {
  HttpClient client{TakeSharedOptions()};
};

}  // namespace

HttpClient& HttpClient::Shared() {
  static base::NoDestructor<SharedClient> shared;
  return shared.Get().client;
}

// Replaces the whole set, so of several calls before the first Shared() the last one wins.
void HttpClient::ConfigureShared(HttpClientOptions options) {
  auto& pending = SharedOptions();
  std::lock_guard lock(pending.syncObject);
  if (pending.taken) {
    throw base::InvalidOperationException("The shared HTTP client is already in use");
  }
  pending.options = std::move(options);
}

HttpClient::HttpClient(HttpClientOptions options)
    : _core(std::make_shared<detail::HttpClientCore>(std::move(options))) {
  _core->Start();
}

HttpClient::~HttpClient() { _core->Stop(); }

std::size_t HttpClient::ActiveTransfers() const { return _core->ActiveTransfers(); }

std::size_t HttpClient::MaxInflatedBytes() const noexcept {
  return _core->Options().maxInflatedBytes;
}

std::string HttpClient::ServerKey(std::string_view url) { return ServerAddress::Parse(url).key; }

std::string HttpClient::Host(std::string_view url) { return ServerAddress::Parse(url).host; }

// Checks the request, moves it into a Transfer, sets up a libcurl handle for it and passes it to
// the core. Invalid input and refused options are thrown from here, before the core gets the
// transfer; later failures reach onComplete as an HttpResult.
std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequestMessage request,
                                               CompletionCallback onComplete,
                                               SentCallback onRequestSent) {
  if (!onComplete) throw base::ArgumentNullException("onComplete");
  auto server = _core->Server(request.url);
  for (const auto& [name, value] : request.headers) CheckHeader(name, value);
  for (const auto& [name, value] : request.headersAfterAccept) CheckHeader(name, value);
  // These two become header lines as well but are not in the header lists, so they need the same
  // check on their values.
  CheckValue(request.contentType);
  CheckValue(request.acceptEncoding);
  // An empty value would produce "Accept-Encoding: ", which libcurl takes as an order to remove
  // the field.
  if (request.acceptEncoding.empty()) {
    throw base::ArgumentException("Accept-Encoding needs a value.", "acceptEncoding");
  }
  // Zero is allowed for both and switches the feature off: no redirect is followed, no stall limit
  // is set.
  if (request.maxRedirects < 0 || request.stallTimeout.count() < 0) {
    throw base::ArgumentException("Negative redirect or stall limit.", "request");
  }
  const bool isGet = request.method == "GET";
  // Tests for the presence of a body, not its length, so an empty body object is refused too.
  if (isGet && request.body) {
    throw base::ArgumentException("Cannot send a content-body with this verb-type.", "body");
  }
  // The method goes into the request line, where a blank or line break would split it. The length
  // 5 again includes the NUL.
  if (request.method.empty() ||
      request.method.find_first_of(std::string_view("\r\n\0 \t", 5)) != std::string::npos) {
    throw base::ArgumentException("Invalid HTTP method.", "method");
  }

  // Must be read before the next statement moves `server` away.
  const bool https = server->scheme == "https";
  auto transfer = std::make_shared<Transfer>(std::move(request), std::move(onComplete),
                                             std::move(onRequestSent), _core, std::move(server),
                                             _core->Options().maxResponseBytes);
  CURL* easy = curl_easy_init();
  if (!easy) throw std::bad_alloc();
  transfer->_easy = easy;
  transfer->_headerLines = _core->TakeHeaderLines();
  // `request` has been moved from, so everything below reads the transfer's copy. libcurl does not
  // copy the POST body, the header list or the error buffer, so the transfer must outlive its use
  // of the handle.
  const HttpRequestMessage& message = transfer->_request;
  const HttpClientOptions& options = _core->Options();

  // Header list: the caller's fields in order, then the client's own.
  HeaderLines& lines = transfer->_headerLines;
  lines.Clear();
  const auto addFields = [&](const HttpHeaders& fields) {
    for (const auto& [name, value] : fields) {
      // "name;" sends an empty field; "name:" would delete it.
      if (value.empty()) {
        lines.Add(name, ";");
      } else {
        lines.Add(name, ": ", value);
      }
    }
  };
  addFields(message.headers);
  // A name with a bare colon stops libcurl from adding its own field, here the form content type
  // it gives to a POST.
  if (message.contentType.empty()) {
    lines.Add("Content-Type:");
  } else {
    lines.Add("Content-Type", ": ", message.contentType);
  }
  lines.Add("Accept: */*");
  lines.Add("Accept-Encoding", ": ", message.acceptEncoding);
  addFields(message.headersAfterAccept);
  // Suppresses "Expect: 100-continue", which libcurl may add for larger bodies and then wait on
  // before sending them.
  lines.Add("Expect:");
  if (!message.keepAlive) lines.Add("Connection: close");

  bool ok = true;
  // After the first failure `ok` stays false and further options are skipped, so one check at the
  // end covers them all. Values must have the exact type libcurl reads from its variable
  // arguments, hence the 1L literals and the casts to long and curl_off_t.
  const auto set = [&](CURLoption option, auto value) {
    ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
  };
  set(CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
  set(CURLOPT_URL, message.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  if (message.maxRedirects > 0) {
    // Never from https down to http.
    set(CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(message.maxRedirects));
  } else {
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
  }
  // Aborts when the speed stays under 1 byte per second for that many seconds.
  if (message.stallTimeout.count() > 0) {
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(message.stallTimeout.count()));
  }
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // The command-line tool's receive buffer (100 KiB): the library's 16 KiB default costs a
  // quarter of the throughput of a large body on loopback.
  set(CURLOPT_BUFFERSIZE, 102400L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ERRORBUFFER, transfer->_errorBuffer.data());
  set(CURLOPT_HTTPHEADER, lines.List());
  set(CURLOPT_VERBOSE, _verbose.load() ? 1L : 0L);
  // A null POSTFIELDS would make libcurl ask its read callback for the body, so an empty body is
  // passed as an empty string of size 0. The explicit size also lets a body contain NUL bytes.
  if (message.method == "POST") {
    static const char kNoBody[] = "";
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE,
        static_cast<curl_off_t>(message.body ? message.body->size() : 0));
    set(CURLOPT_POSTFIELDS, message.body && !message.body->empty()
                                ? reinterpret_cast<const char*>(message.body->data())
                                : kNoBody);
  } else if (isGet) {
    set(CURLOPT_HTTPGET, 1L);
  } else if (message.method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else {
    set(CURLOPT_CUSTOMREQUEST, message.method.c_str());
    // POSTFIELDS turns the request into a POST internally, and CUSTOMREQUEST replaces just the
    // verb: a PUT with a body goes out as PUT with that body.
    if (message.body) {
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(message.body->size()));
      set(CURLOPT_POSTFIELDS,
          message.body->empty() ? "" : reinterpret_cast<const char*>(message.body->data()));
    }
  }
  // The connect limit is raised along with the total one, as libcurl's default of 300 seconds
  // would otherwise cut a longer timeout short during connecting. With 0 neither is set.
  if (message.timeout.count() > 0) {
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(message.timeout.count()));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(message.timeout.count()));
  }
  set(CURLOPT_HEADERFUNCTION, OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_WRITEFUNCTION, OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, OnProgress);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_PREREQFUNCTION, OnPreRequest);
  set(CURLOPT_PREREQDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
  set(CURLOPT_OPENSOCKETDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
  set(CURLOPT_CLOSESOCKETDATA, static_cast<void*>(&_core->Addresses()));
  // The "*" matches every host and so overrides proxy variables in the environment.
  if (options.noProxy) set(CURLOPT_NOPROXY, "*");
  if (!message.keepAlive) set(CURLOPT_FORBID_REUSE, 1L);
  if (!ok) throw base::InvalidOperationException("libcurl refused a request option");

  if (https) {
    // Verification is never turned off; the hooks only decide what the chain check cannot.
    bool tls = curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, OnSslContext) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, static_cast<void*>(transfer.get())) ==
                   CURLE_OK;
    // CURL_BLOB_COPY makes libcurl keep its own copy, so the handle does not depend on the options
    // string; the const_cast merely fits the struct's field type.
    if (!options.extraTrustedCertificatesPem.empty()) {
      curl_blob blob{const_cast<char*>(options.extraTrustedCertificatesPem.data()),
                     options.extraTrustedCertificatesPem.size(), CURL_BLOB_COPY};
      tls = tls && curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
    }
    // FRESH_CONNECT keeps this request off pooled connections, and FORBID_REUSE keeps its own
    // connection out of the pool. Without the session cache each handshake is a full one, in which
    // the server presents its certificate.
    if (message.certificateHandler) {
      // A connection or session judged by one handler is never handed to another request.
      tls = tls && curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L) == CURLE_OK;
    }
    if (!tls) {
      throw base::NotSupportedException(
          "HTTPS needs libcurl built with OpenSSL; the certificate checks cannot be installed.");
    }
  }
  // When the core does not take the transfer, the completion is still posted to the executor, so
  // the callback does not run inside Send. The captured pointer keeps the transfer alive until
  // then.
  if (!_core->Add(transfer)) {
    transfer->_completed.store(true);
    _core->Executor().Post([transfer] {
      std::move(transfer->_onComplete)(HttpResult{nullptr, Canceled(), false});
    });
  }
  return transfer;
}

// Looked up by server key, so URLs that differ only in their path give the same list.
std::vector<std::string> HttpClient::UsedAddresses(std::string_view url) const {
  return _core->Addresses().Used(ServerKey(url));
}

std::vector<std::string> HttpClient::UsingAddresses(std::string_view url) const {
  return _core->Addresses().Using(ServerKey(url));
}

std::vector<std::string> HttpClient::ResolveHost(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type getaddrinfo would list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  // Every resolver error, a temporary one included, is reported as HostNotFound.
  if (getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0) {
    throw SocketException(SocketError::HostNotFound);
  }
  std::vector<std::string> addresses;
  // Keeps the resolver's order and drops repeats and entries without a text form, so the result
  // can be empty even after a successful lookup.
  for (const addrinfo* entry = results; entry; entry = entry->ai_next) {
    std::string text = AddressText(entry->ai_addr);
    if (!text.empty() && std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
      addresses.push_back(std::move(text));
    }
  }
  freeaddrinfo(results);
  return addresses;
}

}  // namespace platform::http
