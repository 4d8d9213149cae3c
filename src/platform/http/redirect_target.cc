#include "platform/http/redirect_target.h"

#include <curl/curl.h>

#include <memory>

namespace platform::http {

std::optional<std::string> RedirectTarget(std::string_view replyUrl, std::string_view location) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url) return std::nullopt;
  const std::string base(replyUrl);
  const std::string next(location);
  // A second URL set on a handle that holds one is resolved against it.
  if (curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, next.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string target(text);
  curl_free(text);
  return target;
}

}  // namespace platform::http
