/*
 * Turns status and error codes of the HTTP layer into text and carries them in exceptions.
 * WebException keeps a status and a shared response; SocketException builds its message from a
 * SocketError, which FromErrno can derive from an errno value. The name lookups return views of
 * string literals, so callers may keep them without copying, and a code without a case gives an
 * empty view. The socket message table differs: it answers unknown codes with a general sentence.
 */
#include "platform/http/web_exception.h"

#include <cerrno>
#include <utility>

namespace platform::http {

// Maps each status to its enumerator's spelling. The switch has no default, so a compiler that
// checks enum switches can point out an enumerator added without a case here.
std::string_view ToString(WebExceptionStatus status) noexcept {
  switch (status) {
    case WebExceptionStatus::Success:
      return "Success";
    case WebExceptionStatus::NameResolutionFailure:
      return "NameResolutionFailure";
    case WebExceptionStatus::ConnectFailure:
      return "ConnectFailure";
    case WebExceptionStatus::ReceiveFailure:
      return "ReceiveFailure";
    case WebExceptionStatus::SendFailure:
      return "SendFailure";
    case WebExceptionStatus::PipelineFailure:
      return "PipelineFailure";
    case WebExceptionStatus::RequestCanceled:
      return "RequestCanceled";
    case WebExceptionStatus::ProtocolError:
      return "ProtocolError";
    case WebExceptionStatus::ConnectionClosed:
      return "ConnectionClosed";
    case WebExceptionStatus::TrustFailure:
      return "TrustFailure";
    case WebExceptionStatus::SecureChannelFailure:
      return "SecureChannelFailure";
    case WebExceptionStatus::ServerProtocolViolation:
      return "ServerProtocolViolation";
    case WebExceptionStatus::KeepAliveFailure:
      return "KeepAliveFailure";
    case WebExceptionStatus::Pending:
      return "Pending";
    case WebExceptionStatus::Timeout:
      return "Timeout";
    case WebExceptionStatus::ProxyNameResolutionFailure:
      return "ProxyNameResolutionFailure";
    case WebExceptionStatus::UnknownError:
      return "UnknownError";
    case WebExceptionStatus::MessageLengthLimitExceeded:
      return "MessageLengthLimitExceeded";
    case WebExceptionStatus::CacheEntryNotFound:
      return "CacheEntryNotFound";
    case WebExceptionStatus::RequestProhibitedByCachePolicy:
      return "RequestProhibitedByCachePolicy";
    case WebExceptionStatus::RequestProhibitedByProxy:
      return "RequestProhibitedByProxy";
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum; it gives an
  // empty view, as a noexcept function cannot report it by throwing.
  return "";
}

// Message, inner exception and location go to the base class, while status and response stay here.
// The response is shared and const: whoever catches the exception can still read the reply, which
// lives as long as its last holder, copies of the exception included.
WebException::WebException(std::string message, WebExceptionStatus status,
                           std::exception_ptr innerException,
                           std::shared_ptr<const HttpResponseMessage> response,
                           base::SourceLocation where)
    : InvalidOperationException(std::move(message), std::move(innerException), where),
      _status(status),
      _response(std::move(response)) {}

// Yields the identifier, where SocketErrorMessage below yields a sentence: the same code is
// "ConnectionRefused" here and "Connection refused" there.
std::string_view ToString(SocketError code) noexcept {
  switch (code) {
    case SocketError::SocketError:
      return "SocketError";
    case SocketError::Success:
      return "Success";
    case SocketError::TimedOut:
      return "TimedOut";
    case SocketError::ConnectionRefused:
      return "ConnectionRefused";
    case SocketError::NetworkUnreachable:
      return "NetworkUnreachable";
    case SocketError::NetworkDown:
      return "NetworkDown";
    case SocketError::ConnectionReset:
      return "ConnectionReset";
    case SocketError::ConnectionAborted:
      return "ConnectionAborted";
    case SocketError::HostUnreachable:
      return "HostUnreachable";
    case SocketError::HostNotFound:
      return "HostNotFound";
  }
  // This view has a null data pointer and length 0, so test it with empty() and do not hand data()
  // to a C string function.
  return {};
}

namespace {

// Never returns null, which matters because the SocketException constructor passes the result
// straight on as its message. The texts are fixed here and not taken from strerror, so they do not
// depend on the locale.
const char* SocketErrorMessage(SocketError code) noexcept {
  switch (code) {
    case SocketError::TimedOut:
      return "Connection timed out";
    case SocketError::ConnectionRefused:
      return "Connection refused";
    case SocketError::NetworkUnreachable:
      return "Network is unreachable";
    case SocketError::NetworkDown:
      return "Network is down";
    case SocketError::ConnectionReset:
      return "Connection reset by peer";
    case SocketError::ConnectionAborted:
      return "Software caused connection abort";
    case SocketError::HostUnreachable:
      return "No route to host";
    case SocketError::HostNotFound:
      return "No such host is known";
    case SocketError::Success:
      return "The operation completed successfully";
    // The general code has no text of its own and shares the fallback below with values outside
    // the enum.
    case SocketError::SocketError:
      break;
  }
  return "An unspecified socket error has occurred";
}

}  // namespace

// The message follows from the code alone, and no inner exception is attached. A caller that
// starts from errno converts it first: ECONNREFUSED becomes ConnectionRefused and then "Connection
// refused".
SocketException::SocketException(SocketError errorCode, base::SourceLocation where)
    : SystemException(SocketErrorMessage(errorCode), nullptr, where), _errorCode(errorCode) {}

// Takes the value as an argument and does not read errno, so the caller must save it right after
// the failing call, before another call overwrites it. HostNotFound never comes from here:
// getaddrinfo reports a missing host through its own return codes.
SocketError SocketException::FromErrno(int error) noexcept {
  switch (error) {
    case ETIMEDOUT:
      return SocketError::TimedOut;
    case ECONNREFUSED:
      return SocketError::ConnectionRefused;
    case ENETUNREACH:
      return SocketError::NetworkUnreachable;
    case ENETDOWN:
      return SocketError::NetworkDown;
    case ECONNRESET:
      return SocketError::ConnectionReset;
    case ECONNABORTED:
      return SocketError::ConnectionAborted;
    case EHOSTUNREACH:
      return SocketError::HostUnreachable;
    // Zero means no error was recorded, so this result does not describe a failure.
    case 0:
      return SocketError::Success;
    // EPIPE and EACCES, for example, end up here. The number itself is lost, so a caller that
    // needs it must keep it separately.
    default:
      return SocketError::SocketError;
  }
}

// Accepts any integer: zero, negative and unlisted numbers fall to the default. The names are
// run-together identifiers and not the reason phrases of a status line, so 404 is "NotFound"
// without a space.
std::string_view HttpStatusName(int32_t statusCode) noexcept {
  switch (statusCode) {
    case 100:
      return "Continue";
    case 101:
      return "SwitchingProtocols";
    case 102:
      return "Processing";
    case 103:
      return "EarlyHints";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "NonAuthoritativeInformation";
    case 204:
      return "NoContent";
    case 205:
      return "ResetContent";
    case 206:
      return "PartialContent";
    case 207:
      return "MultiStatus";
    case 208:
      return "AlreadyReported";
    case 226:
      return "IMUsed";
    case 300:
      return "MultipleChoices";
    case 301:
      return "MovedPermanently";
    // The standard phrase for 302 is "Found"; code that compares names has to use the spelling
    // given here.
    case 302:
      return "Redirect";
    case 303:
      return "SeeOther";
    case 304:
      return "NotModified";
    case 305:
      return "UseProxy";
    case 306:
      return "Unused";
    case 307:
      return "TemporaryRedirect";
    case 308:
      return "PermanentRedirect";
    case 400:
      return "BadRequest";
    case 401:
      return "Unauthorized";
    case 402:
      return "PaymentRequired";
    case 403:
      return "Forbidden";
    case 404:
      return "NotFound";
    case 405:
      return "MethodNotAllowed";
    case 406:
      return "NotAcceptable";
    case 407:
      return "ProxyAuthenticationRequired";
    case 408:
      return "RequestTimeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "LengthRequired";
    case 412:
      return "PreconditionFailed";
    // 413, 414 and 416 bear older wording; the current HTTP standard says Content Too Large, URI
    // Too Long and Range Not Satisfiable.
    case 413:
      return "RequestEntityTooLarge";
    case 414:
      return "RequestUriTooLong";
    case 415:
      return "UnsupportedMediaType";
    case 416:
      return "RequestedRangeNotSatisfiable";
    case 417:
      return "ExpectationFailed";
    // The listed numbers have gaps: 418 to 420, 425, 427 and 430 have no case and give the empty
    // name.
    case 421:
      return "MisdirectedRequest";
    case 422:
      return "UnprocessableEntity";
    case 423:
      return "Locked";
    case 424:
      return "FailedDependency";
    case 426:
      return "UpgradeRequired";
    case 428:
      return "PreconditionRequired";
    case 429:
      return "TooManyRequests";
    case 431:
      return "RequestHeaderFieldsTooLarge";
    case 451:
      return "UnavailableForLegalReasons";
    case 500:
      return "InternalServerError";
    case 501:
      return "NotImplemented";
    case 502:
      return "BadGateway";
    case 503:
      return "ServiceUnavailable";
    case 504:
      return "GatewayTimeout";
    case 505:
      return "HttpVersionNotSupported";
    case 506:
      return "VariantAlsoNegotiates";
    case 507:
      return "InsufficientStorage";
    case 508:
      return "LoopDetected";
    case 510:
      return "NotExtended";
    case 511:
      return "NetworkAuthenticationRequired";
    // An empty name tells the caller that the number is not listed, as with 299 or 599, so a
    // message built from the name should show the number as well.
    default:
      return "";
  }
}

}  // namespace platform::http
