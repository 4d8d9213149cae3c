#pragma once

// The failure of one attempt of the engine's web request, with the request's own flags.

#include <cstdint>
#include <string>

#include "base/exceptions.h"

namespace core {

class EngineWebException : public base::Exception {
 public:
  // The message, first match: "Connection error ({error})" for a network error, "Http error
  // (Status: {name})" for an HTTP error, "Aborted." when aborted, "" for status 200, else
  // "Invalid http status code ({name}), {error or "<empty error message>"}"; {name} is the
  // status's HttpStatusCode name, or its number when it has none.
  EngineWebException(std::string error, bool isNetworkError, bool isHttpError, int64_t statusCode,
                     bool isAborted, base::SourceLocation where = base::SourceLocation::current());

  bool IsNetworkError() const noexcept { return _isNetworkError; }
  bool IsHttpError() const noexcept { return _isHttpError; }
  bool IsAborted() const noexcept { return _isAborted; }
  int64_t StatusCode() const noexcept { return _statusCode; }
  const std::string& Error() const noexcept { return _error; }

 private:
  std::string _error;
  bool _isNetworkError;
  bool _isHttpError;
  bool _isAborted;
  int64_t _statusCode;
};

}  // namespace core
