#pragma once

// The address of a game server segment: scheme + segment address + "/segment.ashx".
//
// The authentication reply says whether game servers are reached over https. Plain http would
// carry the auth key, the session and the agreement token in clear, so the client takes the
// server's "no secure connection" only when its GameServerConnectionSettings allow it (tests and
// development); otherwise it warns and stays on https. Before a reply has made the credentials
// (the game calls of the authentication chain), the client's own rule decides: plain http to a
// loopback host where the setting allows it, https otherwise.

#include <string>
#include <string_view>

#include "game/models/login/auth_server_credentials.h"

namespace game {

// The client setting that lets game servers be reached over plain http.
struct GameServerConnectionSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "GameServerConnectionSettings";

  bool AllowInsecureGameServers = false;
};

class GameServerUrl {
 public:
  GameServerUrl() = delete;

  // An ArgumentException "Invalid segment address" unless the address is host[:port]: a host
  // name or IPv4 address of letters, digits, "-", "." and "_", or an IPv6 address in brackets,
  // and a port of 1 to 65535.
  static std::string Create(std::string_view segmentAddress,
                            const AuthServerCredentials* credentials, bool allowInsecure);

  // Whether to use https for the segment address, as above.
  static bool UseSecureConnection(std::string_view segmentAddress,
                                  const AuthServerCredentials* credentials, bool allowInsecure);
  static bool IsValidSegmentAddress(std::string_view address);
  // Whether host[:port] names the loopback host: 127.0.0.1, localhost or [::1].
  static bool IsLoopbackAddress(std::string_view address);
};

}  // namespace game
