#include "platform/http/curl_errors.h"

#include <utility>

#include "base/exceptions.h"

namespace platform::http::detail {

std::exception_ptr Failure(std::string message, WebExceptionStatus status, std::exception_ptr inner,
                           std::shared_ptr<const HttpResponseMessage> response) {
  return std::make_exception_ptr(
      WebException(std::move(message), status, std::move(inner), std::move(response)));
}

std::exception_ptr TransportFailure(const Outcome& outcome, const std::string& host) {
  using S = WebExceptionStatus;
  if (outcome.resendRefused) {
    return Failure(
        "The underlying connection was closed: The connection was closed unexpectedly.",
        S::ConnectionClosed,
        std::make_exception_ptr(base::IOException(
            "The kept-alive connection closed before a reply; the request is not sent again")));
  }
  if (outcome.protocolViolation) {
    return Failure(
        "The server committed a protocol violation.", S::ServerProtocolViolation,
        std::make_exception_ptr(base::IOException("Invalid or conflicting Content-Length")));
  }
  if (outcome.headCut && outcome.code == CURLE_OK) {
    return Failure(
        "The underlying connection was closed: An unexpected error occurred on a receive.",
        S::ReceiveFailure,
        std::make_exception_ptr(base::IOException("The reply ended inside its head")));
  }
  // libcurl's header store refuses a line it cannot take, such as a folded first field.
  if (outcome.headCut && outcome.code == CURLE_BAD_FUNCTION_ARGUMENT) {
    return Failure(
        "The server committed a protocol violation.", S::ServerProtocolViolation,
        std::make_exception_ptr(base::IOException("A header line of the reply was refused")));
  }
  const auto detail = std::make_exception_ptr(base::IOException(outcome.errorText));
  switch (outcome.code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return Failure("The remote name could not be resolved: '" + host + "'",
                     S::NameResolutionFailure, detail);
    case CURLE_COULDNT_RESOLVE_PROXY:
      return Failure("The proxy name could not be resolved", S::ProxyNameResolutionFailure, detail);
    case CURLE_COULDNT_CONNECT:
      return Failure("Unable to connect to the remote server", S::ConnectFailure,
                     std::make_exception_ptr(SocketException(
                         SocketException::FromErrno(static_cast<int>(outcome.osErrno)))));
    case CURLE_OPERATION_TIMEDOUT:
      return Failure("The operation has timed out.", S::Timeout, detail);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
      return Failure("The request was aborted: Could not create SSL/TLS secure channel.",
                     S::SecureChannelFailure, detail);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CACERT_BADFILE:
      return Failure(
          "The underlying connection was closed: Could not establish trust relationship for the "
          "SSL/TLS secure channel.",
          S::TrustFailure, detail);
    case CURLE_SEND_ERROR:
      return Failure(
          "The underlying connection was closed: An unexpected error occurred on a send.",
          S::SendFailure, detail);
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return Failure(
          "The underlying connection was closed: An unexpected error occurred on a receive.",
          S::ReceiveFailure, detail);
    case CURLE_GOT_NOTHING:
      return Failure(
          "The underlying connection was closed: The connection was closed unexpectedly.",
          S::ConnectionClosed, detail);
    case CURLE_WEIRD_SERVER_REPLY:
      return Failure("The server committed a protocol violation.", S::ServerProtocolViolation,
                     detail);
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return std::make_exception_ptr(base::ArgumentException(outcome.errorText, "url"));
    case CURLE_ABORTED_BY_CALLBACK:
      return Failure("The request was aborted: The request was canceled.", S::RequestCanceled,
                     detail);
    default:
      return Failure("An unexpected error occurred: " + outcome.errorText, S::UnknownError, detail);
  }
}

std::exception_ptr Canceled() {
  return Failure("The request was aborted: The request was canceled.",
                 WebExceptionStatus::RequestCanceled);
}

}  // namespace platform::http::detail
