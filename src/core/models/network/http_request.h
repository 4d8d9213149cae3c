#pragma once

// The description of one request, built by a command and read by the transport strategy before
// each attempt. Subclasses fill headers and body in OnPreBuildWebRequest; those that must build
// only once keep their own flag. Configured on one thread before the command executes; later
// read and built only by the strategy, one attempt after another.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "core/models/network/http_headers.h"

namespace core {

class HttpRequest {
 public:
  HttpRequest(std::optional<std::string> url, std::string httpMethod);
  virtual ~HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Address without query.
  const std::optional<std::string>& Url() const noexcept { return _url; }
  void SetUrl(std::optional<std::string> url) { _url = std::move(url); }
  // The query; the strategy appends "?" and it to Url when it is not empty.
  const std::string& UrlParameters() const noexcept { return _urlParameters; }
  void SetUrlParameters(std::string value) { _urlParameters = std::move(value); }
  const std::string& ContentType() const noexcept { return _contentType; }
  void SetContentType(std::string value) { _contentType = std::move(value); }
  const std::string& HttpMethod() const noexcept { return _httpMethod; }
  void SetHttpMethod(std::string value) { _httpMethod = std::move(value); }
  // Copied onto every attempt in their order.
  core::HttpHeaders& HttpHeaders() noexcept { return _httpHeaders; }
  const core::HttpHeaders& HttpHeaders() const noexcept { return _httpHeaders; }
  // None sends an empty body.
  const std::optional<std::vector<uint8_t>>& HttpBody() const noexcept { return _httpBody; }
  // Each header name with all its values joined by ", ".
  base::Dictionary<std::string, std::string> Headers() const { return _httpHeaders.ToDictionary(); }

  HttpRequest& UseHttpGet();

  // Before each attempt: a missing Url is InvalidOperationException "Url must be set";
  // otherwise OnPreBuildWebRequest().
  void BuildRequest();

 protected:
  virtual void OnPreBuildWebRequest() {}

  void SetHttpBody(std::optional<std::vector<uint8_t>> bytes) { _httpBody = std::move(bytes); }
  // The UTF-8 bytes of the text; none for none.
  void SetHttpBody(const std::optional<std::string>& text);

 private:
  std::optional<std::string> _url;
  std::string _urlParameters;
  std::string _contentType = "text/html";
  std::string _httpMethod;
  core::HttpHeaders _httpHeaders;
  std::optional<std::vector<uint8_t>> _httpBody;
};

}  // namespace core
