#pragma once

#include <string>
#include <string_view>

namespace game {

// The server settings record the authentication reply makes: who the player is to the game
// servers and whether they are reached over https. Kept by ServerSettingsService; absent before
// authentication. AuthKey and AuthSeed are secrets: never logged.
struct AuthServerCredentials {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "AuthServerCredentials";

  // Set only where an authentication reply makes the record: until then UseSecureConnection is
  // no server's word, and the client's own rule picks the game servers' scheme.
  bool FromAuthenticationReply = false;
  bool UseSecureConnection = true;
  std::string UserSocialId;
  std::string AuthKey;
  std::string AuthSeed;
};

}  // namespace game
