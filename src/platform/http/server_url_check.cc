#include "platform/http/server_url_check.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

namespace platform::http {

bool IsLoopbackAddress(std::string_view address) {
  for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
    // Once equality has failed, starts_with means the address is longer than the host, so the
    // index is in range. "localhost.example" has "." there and does not match.
    if (address == host || (address.starts_with(host) && address[host.size()] == ':')) return true;
  }
  return false;
}

std::string CheckServerUrl(std::string_view url) {
  if (url.find_first_of("\r\n \t") != std::string_view::npos) {
    return "an address must not hold spaces or line breaks";
  }
  const bool https = url.starts_with("https://");
  if (!https && !url.starts_with("http://")) return "expected an https address";
  const std::string_view authority = [&] {
    const std::string_view rest = url.substr(https ? 8 : 7);
    return rest.substr(0, rest.find_first_of("/?#"));
  }();
  // The host, a bracketed IPv6 address or a name, then ":" and the port, if any.
  std::string_view host = authority;
  std::optional<std::string_view> port;
  // IPv6 hosts hold colons themselves, so the port is sought only behind "]": "[::1]:8080" gives
  // "[::1]" and "8080".
  if (authority.starts_with("[")) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return "the address's host is malformed";
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return "the address's host is malformed";
      port = after.substr(1);
    }
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty() || host == "[]") return "the address has no host";
  if (port) {
    uint32_t number = 0;
    const auto parsed = std::from_chars(port->data(), port->data() + port->size(), number);
    // from_chars stops at the first non-digit, so "80x" passes the ec test but not the end test.
    // The 32-bit number lets 65536 parse and then fail the range.
    if (port->empty() || parsed.ec != std::errc() || parsed.ptr != port->data() + port->size() ||
        number == 0 || number > 65535) {
      return "expected a port from 1 to 65535, got \"" + std::string(*port) + "\"";
    }
  }
  if (!https && !IsLoopbackAddress(host)) {
    return "http is allowed only to 127.0.0.1, ::1 and localhost; use https";
  }
  return {};
}

}  // namespace platform::http
