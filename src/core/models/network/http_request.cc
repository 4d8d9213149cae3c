/*
 * Holds the request's setters with logic and the check that runs before the subclass hook.
 */
#include "core/models/network/http_request.h"

#include "base/exceptions.h"

namespace core {

HttpRequest::HttpRequest(std::optional<std::string> url, std::string httpMethod)
    : _url(std::move(url)), _httpMethod(std::move(httpMethod)) {}

HttpRequest& HttpRequest::UseHttpGet() {
  _httpMethod = "GET";
  return *this;
}

void HttpRequest::SetHttpBody(const std::optional<std::string>& text) {
  if (!text) {
    _httpBody.reset();
    return;
  }
  // An empty text still makes a body, of zero bytes, unlike none.
  _httpBody.emplace(text->begin(), text->end());
}

void HttpRequest::BuildRequest() {
  // Only an unset Url is refused; an empty string passes.
  if (!_url) throw base::InvalidOperationException("Url must be set");
  OnPreBuildWebRequest();
}

}  // namespace core
