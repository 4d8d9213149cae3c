#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The server settings record the sign-in reply makes: the player's segment and the session that
// game requests carry. Kept by ServerSettingsService; absent before sign-in.
struct SignInCredentials {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SignInCredentials";

  int32_t SegmentId = 0;  // the player's own segment
  std::string SessionId;
  std::string Locale;
  std::string StaticDataHash;
  std::string SettingsHash;
};

}  // namespace game
