/*
 * Turns the flags and status of a failed web request into one exception message. The constructor
 * passes them through Describe to the base class, then keeps the raw values.
 */
#include "core/models/network/engine_web_exception.h"

#include <limits>
#include <utility>

#include "platform/http/web_exception.h"

namespace core {

namespace {

std::string StatusText(int64_t statusCode) {
  // The range check precedes the narrowing cast: 4294967496 would otherwise wrap to 200 and get
  // that status's name. Outside the range the number is printed.
  if (statusCode >= std::numeric_limits<int32_t>::min() &&
      statusCode <= std::numeric_limits<int32_t>::max()) {
    const auto name = platform::http::HttpStatusName(static_cast<int32_t>(statusCode));
    if (!name.empty()) return std::string(name);
  }
  return std::to_string(statusCode);
}

std::string Describe(const std::string& error, bool isNetworkError, bool isHttpError,
                     int64_t statusCode, bool isAborted) {
  // Flags can be set together, so the order of these tests decides which one the message reports.
  if (isNetworkError) return "Connection error (" + error + ")";
  if (isHttpError) return "Http error (Status: " + StatusText(statusCode) + ")";
  if (isAborted) return "Aborted.";
  if (statusCode == 200) return "";
  return "Invalid http status code (" + StatusText(statusCode) + "), " +
         (error.empty() ? std::string("<empty error message>") : error);
}

}  // namespace

// The base is initialized before the members, so Describe reads the error text before it is moved
// into _error.
EngineWebException::EngineWebException(std::string error, bool isNetworkError, bool isHttpError,
                                       int64_t statusCode, bool isAborted,
                                       base::SourceLocation where)
    : base::Exception(Describe(error, isNetworkError, isHttpError, statusCode, isAborted), nullptr,
                      where),
      _error(std::move(error)),
      _isNetworkError(isNetworkError),
      _isHttpError(isHttpError),
      _isAborted(isAborted),
      _statusCode(statusCode) {}

}  // namespace core
