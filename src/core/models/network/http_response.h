#pragma once

// The result of one attempt, filled by the transport strategy: HttpResponseBase holds what every
// response has, HttpResponse<TRequest> gives its subclasses the typed hooks. The strategy makes a
// fresh response for every attempt and fills it once, on its own thread; readers read it after
// the command's steps were called.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/network/http_headers.h"
#include "core/models/network/http_request.h"

namespace core {

class HttpResponseBase {
 public:
  virtual ~HttpResponseBase() = default;
  HttpResponseBase(const HttpResponseBase&) = delete;
  HttpResponseBase& operator=(const HttpResponseBase&) = delete;

  // The status of the reply; 0 when a failure carried no reply.
  int32_t HttpCode() const noexcept { return _httpCode; }
  // Reply headers; set only on failure.
  const std::optional<core::HttpHeaders>& HttpHeaders() const noexcept { return _httpHeaders; }
  // The body as received, after gzip decoding.
  const std::optional<std::vector<uint8_t>>& HttpData() const noexcept { return _httpData; }
  // The content type without parameters, and the character set; unset without body data.
  const std::optional<std::string>& HttpContentType() const noexcept { return _httpContentType; }
  const std::optional<std::string>& HttpCharset() const noexcept { return _httpCharset; }
  // The final failure.
  const std::exception_ptr& Exception() const noexcept { return _exception; }
  // Body bytes read before the failure.
  int64_t BytesRead() const noexcept { return _bytesRead; }

  // After a reply. Without data only the code and headers are taken; otherwise the content
  // type's part before ";" and, unless `characterSet` is given, the content type's "charset="
  // parameter (matched case-sensitively) become HttpContentType and HttpCharset, and InitOnOk
  // runs.
  void InitHttpOnOk(HttpRequest& request, int32_t code, std::string_view contentType,
                    std::optional<std::string> characterSet,
                    std::optional<std::vector<uint8_t>> data,
                    const std::optional<core::HttpHeaders>& headers);
  // After the final failure; the code is the status of the HTTP reply the failure carries.
  void InitHttpOnError(HttpRequest& request, std::exception_ptr e,
                       const std::optional<core::HttpHeaders>& headers, int64_t bytesRead);

 protected:
  HttpResponseBase() = default;

  // The reply's headers, on success and failure alike (none when the failure had no reply).
  virtual void ProcessHeaders(const std::optional<core::HttpHeaders>& /*headers*/) {}

 private:
  template <class TRequest>
  friend class HttpResponse;

  virtual void InitOnOkErased(HttpRequest& request) = 0;
  virtual void InitOnErrorErased(HttpRequest& request) = 0;

  int32_t _httpCode = 0;
  std::optional<core::HttpHeaders> _httpHeaders;
  std::optional<std::vector<uint8_t>> _httpData;
  std::optional<std::string> _httpContentType;
  std::optional<std::string> _httpCharset;
  std::exception_ptr _exception;
  int64_t _bytesRead = 0;
};

// The character set named by a content type's "charset=" parameter (exact, case-sensitive):
// the text after it up to the first space, double quote or ";"; none without the parameter.
std::optional<std::string> CharsetOf(std::string_view contentType);

// The status of the HTTP reply a failure carries; 0 for any other failure.
int32_t HttpStatusOf(const std::exception_ptr& e);

template <class TRequest>
class HttpResponse : public HttpResponseBase {
 protected:
  HttpResponse() = default;

  virtual void InitOnOk(TRequest& /*request*/) {}
  virtual void InitOnError(TRequest& /*request*/) {}

 private:
  void InitOnOkErased(HttpRequest& request) final { InitOnOk(static_cast<TRequest&>(request)); }
  void InitOnErrorErased(HttpRequest& request) final {
    InitOnError(static_cast<TRequest&>(request));
  }
};

}  // namespace core
