#pragma once

// The failures of the system HTTP client: a WebException with the status that classifies it
// (the values and names of the platform's WebExceptionStatus) and, for an HTTP error status, the
// reply; a SocketException with the socket error code of a failed connection.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "base/exceptions.h"
#include "platform/http/http_message.h"

namespace platform::http {

enum class WebExceptionStatus : int32_t {
  Success = 0,
  NameResolutionFailure = 1,
  ConnectFailure = 2,
  ReceiveFailure = 3,
  SendFailure = 4,
  PipelineFailure = 5,
  RequestCanceled = 6,
  ProtocolError = 7,
  ConnectionClosed = 8,
  TrustFailure = 9,
  SecureChannelFailure = 10,
  ServerProtocolViolation = 11,
  KeepAliveFailure = 12,
  Pending = 13,
  Timeout = 14,
  ProxyNameResolutionFailure = 15,
  UnknownError = 16,
  MessageLengthLimitExceeded = 17,
  CacheEntryNotFound = 18,
  RequestProhibitedByCachePolicy = 19,
  RequestProhibitedByProxy = 20,
};

std::string_view ToString(WebExceptionStatus status) noexcept;

class WebException : public base::InvalidOperationException {
 public:
  // `response` is the reply of a ProtocolError; none for the other statuses.
  WebException(std::string message, WebExceptionStatus status,
               std::exception_ptr innerException = nullptr,
               std::shared_ptr<const HttpResponseMessage> response = nullptr,
               base::SourceLocation where = base::SourceLocation::current());

  WebExceptionStatus Status() const noexcept { return _status; }
  const std::shared_ptr<const HttpResponseMessage>& Response() const noexcept { return _response; }

 private:
  WebExceptionStatus _status;
  std::shared_ptr<const HttpResponseMessage> _response;
};

// Socket error codes as the platform numbers them (WSA codes).
enum class SocketError : int32_t {
  SocketError = -1,
  Success = 0,
  TimedOut = 10060,
  ConnectionRefused = 10061,
  NetworkUnreachable = 10051,
  NetworkDown = 10050,
  ConnectionReset = 10054,
  ConnectionAborted = 10053,
  HostUnreachable = 10065,
  HostNotFound = 11001,
};

// The member's name ("ConnectionRefused"); empty for a code without one.
std::string_view ToString(SocketError code) noexcept;

class SocketException : public base::SystemException {
 public:
  explicit SocketException(SocketError errorCode,
                           base::SourceLocation where = base::SourceLocation::current());

  SocketError SocketErrorCode() const noexcept { return _errorCode; }
  int32_t ErrorCode() const noexcept { return static_cast<int32_t>(_errorCode); }

  // The code of an errno value; SocketError for one without a counterpart.
  static SocketError FromErrno(int error) noexcept;

 private:
  SocketError _errorCode;
};

// The name of an HTTP status code in the platform's HttpStatusCode enumeration ("NotFound",
// "InternalServerError"); empty for a code without a name. Of aliases the first name is kept.
std::string_view HttpStatusName(int32_t statusCode) noexcept;

}  // namespace platform::http
