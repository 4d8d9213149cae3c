#pragma once

// The server part of a request URL, parsed once per URL text: a client sends to the same few
// addresses again and again.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::http {

struct ServerAddress {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; an IPv6 address in brackets
  std::string port;    // the scheme's default when the URL gives none
  std::string key;     // "scheme://host:port", how the client tells its servers apart

  // ArgumentException for a URL that is not http or https with a host right after "//", or that
  // holds a control byte, a space or a tab.
  static ServerAddress Parse(std::string_view url);
};

// Parsed addresses by URL text. Thread-safe. Holds at most `capacity` URLs: a new one that finds
// it full drops the others first. A URL that does not parse is never kept.
class ServerAddressCache {
 public:
  static constexpr std::size_t kDefaultCapacity = 64;

  // A capacity of 0 counts as 1.
  explicit ServerAddressCache(std::size_t capacity = kDefaultCapacity)
      : _capacity(capacity == 0 ? 1 : capacity) {}

  // The URL's address, parsed on first sight; throws as ServerAddress::Parse.
  std::shared_ptr<const ServerAddress> Find(std::string_view url);

  std::size_t Size() const;

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };

  const std::size_t _capacity;
  mutable std::mutex _syncObject;
  std::unordered_map<std::string, std::shared_ptr<const ServerAddress>, TextHash, std::equal_to<>>
      _addresses;
};

}  // namespace platform::http
