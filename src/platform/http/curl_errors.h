#pragma once

// The map from a finished libcurl transfer to the system HTTP client's failures (see
// http_client.h for the statuses a caller sees).

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <string>

#include "platform/http/http_message.h"
#include "platform/http/web_exception.h"

namespace platform::http::detail {

// A WebException of that status, as an exception_ptr.
std::exception_ptr Failure(std::string message, WebExceptionStatus status,
                           std::exception_ptr inner = nullptr,
                           std::shared_ptr<const HttpResponseMessage> response = nullptr);

// What libcurl reported when a transfer finished.
struct Outcome {
  CURLcode code = CURLE_OK;
  long osErrno = 0;
  bool tooLarge = false;
  std::string errorText;
  bool resendRefused = false;      // a request again after a reused connection died
  bool protocolViolation = false;  // a reply framing the client refuses
  bool headCut = false;            // a reply began but its head did not end
};

// The failure of a transfer that libcurl ended with a code other than CURLE_OK, without a reply
// or with a reply cut inside its head; it carries no reply. `host` names the server in a
// name-resolution failure.
std::exception_ptr TransportFailure(const Outcome& outcome, const std::string& host);

// The failure of an aborted transfer: RequestCanceled.
std::exception_ptr Canceled();

}  // namespace platform::http::detail
