/*
 * Splits an http or https URL with libcurl into scheme, host and port, and keeps the results by
 * URL text. A lookup first searches the map under the lock, parses on a miss with the lock
 * released, then takes the lock again to store the address. Callers get shared pointers, so an
 * address stays alive after the cache has dropped it.
 */
#include "platform/http/server_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <new>

#include "base/exceptions.h"

namespace platform::http {

namespace {

std::string ToLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

ServerAddress ServerAddress::Parse(std::string_view url) {
  const auto fail = [] {
    throw base::ArgumentException(
        "Invalid URI: only http and https addresses with a host are supported.", "url");
  };
  // The explicit length 5 keeps the NUL in the set; text.c_str() below would otherwise end a URL
  // at its first NUL and parse only the front.
  if (url.find_first_of(std::string_view("\r\n\0 \t", 5)) != std::string_view::npos) fail();
  CURLU* handle = curl_url();
  if (!handle) throw std::bad_alloc();
  ServerAddress parsed;
  const std::string text(url);
  const auto part = [&](CURLUPart which, std::string& out, unsigned flags) {
    char* value = nullptr;
    if (curl_url_get(handle, which, &value, flags) != CURLUE_OK) return false;
    out = value;
    curl_free(value);
    return true;
  };
  const bool ok = curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
                  part(CURLUPART_SCHEME, parsed.scheme, 0) &&
                  part(CURLUPART_HOST, parsed.host, 0) &&
                  part(CURLUPART_PORT, parsed.port, CURLU_DEFAULT_PORT);
  // Freed before the checks below, since fail() throws.
  curl_url_cleanup(handle);
  parsed.scheme = ToLower(std::move(parsed.scheme));
  if (!ok || (parsed.scheme != "http" && parsed.scheme != "https") || parsed.host.empty()) fail();
  // libcurl reads "http:///x" and "http:/x" as host "x": the host must come right after "//".
  const auto afterScheme = url.substr(url.find(':'));
  if (!afterScheme.starts_with("://") || afterScheme.size() == 3 || afterScheme[3] == '/') fail();
  parsed.host = ToLower(std::move(parsed.host));
  parsed.key = parsed.scheme + "://" + parsed.host + ":" + parsed.port;
  return parsed;
}

std::shared_ptr<const ServerAddress> ServerAddressCache::Find(std::string_view url) {
  {
    std::lock_guard lock(_syncObject);
    const auto found = _addresses.find(url);
    if (found != _addresses.end()) return found->second;
  }
  // Parsed outside the lock; two threads meeting a new URL both parse it and one copy stays.
  auto parsed = std::make_shared<const ServerAddress>(ServerAddress::Parse(url));
  std::lock_guard lock(_syncObject);
  // At capacity 64 the 65th distinct URL empties the map and is then stored alone.
  if (_addresses.size() >= _capacity && !_addresses.contains(url)) _addresses.clear();
  // try_emplace leaves an entry that another thread stored meanwhile in place, and that one is
  // returned.
  return _addresses.try_emplace(std::string(url), std::move(parsed)).first->second;
}

std::size_t ServerAddressCache::Size() const {
  std::lock_guard lock(_syncObject);
  return _addresses.size();
}

}  // namespace platform::http
