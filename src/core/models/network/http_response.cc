/*
 * Fills a response from either a reply or a final failure, storing the base fields first and then
 * running the typed subclass hook. It also extracts the charset from a content type and the status
 * from an exception.
 */
#include "core/models/network/http_response.h"

#include <utility>

#include "base/exceptions.h"
#include "platform/http/web_exception.h"

namespace core {

std::optional<std::string> CharsetOf(std::string_view contentType) {
  constexpr std::string_view kParameter = "charset=";
  auto at = contentType.find(kParameter);
  if (at == std::string_view::npos) return std::nullopt;
  auto value = contentType.substr(at + kParameter.size());
  // "text/html; charset=utf-8; v=1" gives "utf-8"; with no terminator the rest of the text is
  // taken.
  return std::string(value.substr(0, value.find_first_of(" \";")));
}

int32_t HttpStatusOf(const std::exception_ptr& e) {
  const auto* web = base::ExceptionAs<platform::http::WebException>(e);
  // A WebException without a response also gives 0.
  return web && web->Response() ? web->Response()->statusCode : 0;
}

void HttpResponseBase::InitHttpOnOk(HttpRequest& request, int32_t code,
                                    std::string_view contentType,
                                    std::optional<std::string> characterSet,
                                    std::optional<std::vector<uint8_t>> data,
                                    const std::optional<core::HttpHeaders>& headers) {
  _httpCode = code;
  _httpData = std::move(data);
  // Runs before the data check, so subclasses see the headers of a reply without a body too.
  ProcessHeaders(headers);
  if (!_httpData) return;
  std::string mediaType(contentType.substr(0, contentType.find(';')));
  // A given, non-empty character set wins over the content type's parameter.
  if (!characterSet || characterSet->empty()) characterSet = CharsetOf(contentType);
  _httpContentType = std::move(mediaType);
  _httpCharset = std::move(characterSet);
  InitOnOkErased(request);
}

void HttpResponseBase::InitHttpOnError(HttpRequest& request, std::exception_ptr e,
                                       const std::optional<core::HttpHeaders>& headers,
                                       int64_t bytesRead) {
  // Must be read before `e` is moved into _exception below, which would leave nothing to inspect.
  int32_t status = HttpStatusOf(e);
  ProcessHeaders(headers);
  _httpHeaders = headers;
  _httpCode = status;
  _exception = std::move(e);
  _bytesRead = bytesRead;
  // Comes last so that InitOnError can read the code, headers and exception.
  InitOnErrorErased(request);
}

}  // namespace core
