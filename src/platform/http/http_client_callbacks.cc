// libcurl's callbacks of a transfer; the client that installs them is in
// http_client.cc, the IO thread that runs them in http_client_core.cc.

#include "platform/http/http_client_core.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "platform/http/curl_errors.h"
#include "platform/http/gzip.h"
#include "platform/http/redirect_target.h"
#include "platform/http/tls_verification.h"
#include "platform/http/web_exception.h"

namespace platform::http {

using detail::AddressText;
using detail::Failure;
using detail::Transfer;

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Whether the redirect a whole reply head asks for, if any, leads where the request allows.
bool MayFollow(const Transfer& transfer) {
  const auto& allow = transfer._request.allowRedirectTo;
  const auto& response = *transfer._response;
  if (!allow || transfer._request.maxRedirects <= 0 || response.statusCode < 300 ||
      response.statusCode >= 400) {
    return true;
  }
  const auto location =
      std::find_if(response.headers.begin(), response.headers.end(),
                   [](const auto& field) { return EqualsIgnoreCase(field.first, "Location"); });
  if (location == response.headers.end()) return true;  // nothing to follow
  char* replyUrl = nullptr;
  curl_easy_getinfo(transfer._easy, CURLINFO_EFFECTIVE_URL, &replyUrl);
  const auto target = RedirectTarget(replyUrl ? replyUrl : "", location->second);
  return target && allow(*target);
}

}  // namespace

namespace detail {

// ---- curl callbacks (on the thread driving libcurl, under the curl lock; nothing may throw) ----

size_t OnHeader(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  try {
    const std::string_view line(data, length);
    if (line.rfind("HTTP/", 0) == 0) {
      // A status line starts a response; interim 1xx responses are replaced by the final one.
      auto response = std::make_shared<HttpResponseMessage>();
      const auto codeStart = line.find(' ');
      if (codeStart != std::string_view::npos) {
        const auto rest = line.substr(codeStart + 1);
        std::from_chars(rest.data(), rest.data() + rest.size(), response->statusCode);
        const auto reasonStart = rest.find(' ');
        if (reasonStart != std::string_view::npos) {
          response->statusDescription = std::string(Trim(rest.substr(reasonStart + 1)));
        }
      }
      transfer._response = std::move(response);
      transfer._headComplete = false;
      return length;
    }
    if (line == "\r\n" || line == "\n") {
      transfer._headComplete = transfer._response != nullptr;
      if (transfer._headComplete && !MayFollow(transfer)) {
        transfer._callbackError =
            Failure("The redirect leads to an address the request may not reach",
                    WebExceptionStatus::ServerProtocolViolation);
        return 0;
      }
      return length;
    }
    const auto colon = line.find(':');
    if (!transfer._response || colon == std::string_view::npos) return length;
    std::string name(Trim(line.substr(0, colon)));
    std::string value(Trim(line.substr(colon + 1)));
    auto& response = *transfer._response;
    if (EqualsIgnoreCase(name, "Content-Length")) {
      // Digits only, and a repeated field must repeat the length: libcurl would take another
      // framing than the one the server may mean, so such a reply fails and its connection goes.
      int64_t declared = -1;
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), declared);
      if (value.empty() || value[0] < '0' || value[0] > '9' || error != std::errc() ||
          end != value.data() + value.size() ||
          (response.contentLength >= 0 && response.contentLength != declared)) {
        transfer._protocolViolation = true;
        return 0;
      }
      response.contentLength = declared;
      const bool sunk = transfer._request.bodySink != nullptr &&
                        (response.statusCode == 200 ||
                         (response.statusCode == 206 && transfer._request.acceptPartialContent));
      if (!sunk && transfer._request.method != "HEAD" &&
          declared > static_cast<int64_t>(transfer._maxResponseBytes)) {
        transfer._tooLarge = true;
        return 0;
      }
    } else if (EqualsIgnoreCase(name, "Content-Type")) {
      response.contentType = value;
    } else if (EqualsIgnoreCase(name, "Content-Encoding")) {
      response.contentEncoding = value;
    }
    response.headers.emplace_back(std::move(name), std::move(value));
    return length;
  } catch (...) {
    transfer._callbackError = std::current_exception();
    return 0;
  }
}

size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  try {
    if (!transfer._response) transfer._response = std::make_shared<HttpResponseMessage>();
    const int32_t status = transfer._response->statusCode;
    if (transfer._request.bodySink &&
        (status == 200 || (status == 206 && transfer._request.acceptPartialContent))) {
      auto& sink = *transfer._request.bodySink;
      if (!std::exchange(transfer._sinkBegun, true) && !sink.Begin(*transfer._response)) {
        transfer._sinkRefused = true;
        return 0;
      }
      if (!sink.Write(std::span(reinterpret_cast<const std::uint8_t*>(data), length))) {
        transfer._sinkRefused = true;
        return 0;
      }
      transfer._response->rawLength += static_cast<int64_t>(length);
      transfer._bytesRead.fetch_add(static_cast<int64_t>(length));
      return length;
    }
    auto& body = transfer._response->body;
    const size_t cap = transfer._maxResponseBytes;
    if (length > cap - std::min(cap, body.size())) {
      transfer._tooLarge = true;
      return 0;
    }
    if (body.empty()) body.reserve(ReservedCapacity(transfer._response->contentLength));
    body.insert(body.end(), data, data + length);
    transfer._bytesRead.fetch_add(static_cast<int64_t>(length));
    return length;
  } catch (...) {
    transfer._callbackError = std::current_exception();
    return 0;
  }
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal,
               curl_off_t uploadNow) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer._sent || uploadTotal <= 0 || uploadNow != uploadTotal) return 0;
  transfer._sent = true;
  if (!transfer._onRequestSent) return 0;
  try {
    std::exchange(transfer._onRequestSent, nullptr)();
    return 0;
  } catch (...) {
    transfer._callbackError = std::current_exception();
    return 1;
  }
}

// Called before every request libcurl makes for the transfer. When a reused connection dies
// before any reply, libcurl makes the request again on a fresh one, although the server may have
// the first copy: the transfer fails instead, and the caller's retry rules decide.
int OnPreRequest(void* user, char*, char*, int, int) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  if (!std::exchange(transfer._requestMade, true)) return CURL_PREREQFUNC_OK;
  // A followed redirect is a new request after a whole 3xx reply, not a resend.
  if (transfer._request.maxRedirects > 0 && transfer._response && transfer._headComplete &&
      transfer._response->statusCode >= 300 && transfer._response->statusCode < 400) {
    return CURL_PREREQFUNC_OK;
  }
  transfer._resendRefused = true;
  return CURL_PREREQFUNC_ABORT;
}

curl_socket_t OnOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const int fd = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (fd < 0 || purpose != CURLSOCKTYPE_IPCXN) return fd < 0 ? CURL_SOCKET_BAD : fd;
  try {
    if (const auto core = transfer._core.lock()) {
      core->Addresses().Opened(fd, transfer._server->key, AddressText(&address->addr));
    }
  } catch (...) {
    // Bookkeeping only; the connection goes on without it.
  }
  return fd;
}

int OnCloseSocket(void* user, curl_socket_t fd) noexcept {
  static_cast<AddressTracker*>(user)->Closed(fd);
  return close(fd);
}

CURLcode OnSslContext(CURL*, void* sslContext, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  return detail::InstallCertificateVerification(sslContext, transfer._server->host,
                                                transfer._request.certificateHandler)
             ? CURLE_OK
             : CURLE_SSL_CERTPROBLEM;
}

}  // namespace detail

}  // namespace platform::http
