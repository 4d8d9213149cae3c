/*
 * Builds a segment's URL in two steps: the address is checked character by character, then the
 * scheme is chosen from the credentials and the client setting. Create runs the check first, so
 * only a plain host with an optional port is ever joined into the URL.
 */
#include "game/models/network/game_server_url.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "platform/http/server_url_check.h"

namespace game {

namespace {

logging::ILog& GameServerUrlLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("GameServerUrl");
  return log;
}

// "/", "@", "?" and "#" are not accepted, so an address cannot bring its own path, user part or
// query into the URL.
bool IsHostNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

bool IsIpv6Char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
         c == '.';
}

bool IsValidPort(std::string_view port) {
  // Five digits are enough for 65535 and keep the parsed value well inside 32 bits.
  if (port.empty() || port.size() > 5) return false;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // from_chars stops at the first non-digit without an error, so "80a" is caught only by comparing
  // the end pointer.
  return error == std::errc() && end == port.data() + port.size() && value >= 1 && value <= 65535;
}

}  // namespace

bool GameServerUrl::IsValidSegmentAddress(std::string_view address) {
  std::string_view host = address;
  std::string_view rest;
  if (address.starts_with('[')) {
    size_t close = address.find(']');
    // Rejects a missing closing bracket and the empty host "[]".
    if (close == std::string_view::npos || close == 1) return false;
    host = address.substr(1, close - 1);
    if (!std::all_of(host.begin(), host.end(), IsIpv6Char)) return false;
    // For "[::1]:8080" the bracket closes at index 4, so host is "::1" and rest is ":8080".
    rest = address.substr(close + 1);
  } else {
    size_t colon = address.find(':');
    // Without a colon the position is npos, and substr then takes the whole address as the host.
    host = address.substr(0, colon);
    if (colon != std::string_view::npos) rest = address.substr(colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostNameChar)) return false;
  }
  if (rest.empty()) return true;
  // What follows the host must be a colon and a port: "[::1]x" fails on the first character,
  // "host:" on the empty port.
  return rest.front() == ':' && IsValidPort(rest.substr(1));
}

bool GameServerUrl::IsLoopbackAddress(std::string_view address) {
  return platform::http::IsLoopbackAddress(address);
}

bool GameServerUrl::UseSecureConnection(std::string_view segmentAddress,
                                        const AuthServerCredentials* credentials,
                                        bool allowInsecure) {
  // Credentials that did not come from an authentication reply count as none, so their
  // UseSecureConnection is not consulted.
  if (!credentials || !credentials->FromAuthenticationReply) {
    return !allowInsecure || !IsLoopbackAddress(segmentAddress);
  }
  // The server's wish for https wins whatever the client setting says; the setting matters only
  // when the server asks for plain http.
  if (credentials->UseSecureConnection) return true;
  if (allowInsecure) return false;
  GameServerUrlLog().Warn(
      "The game server asks for a plain http connection; insecure game servers are not "
      "allowed, staying on https");
  return true;
}

std::string GameServerUrl::Create(std::string_view segmentAddress,
                                  const AuthServerCredentials* credentials, bool allowInsecure) {
  if (!IsValidSegmentAddress(segmentAddress)) {
    throw base::ArgumentException("Invalid segment address");
  }
  std::string url =
      UseSecureConnection(segmentAddress, credentials, allowInsecure) ? "https://" : "http://";
  url += segmentAddress;
  url += "/segment.ashx";
  return url;
}

}  // namespace game
