#pragma once

// Whether the player chose to skip the games-service login on this device. A local settings
// record; the developers' form clears it with the other device records.

#include <string_view>

#include "json/record.h"

namespace game {

struct SocialPlatformsSkipLogin {
  // The stored record's key: renaming the C++ type must never lose it.
  static constexpr std::string_view kSettingName =
      "Game.Models.Login.Modules.SocialPlatforms.SocialPlatformsSkipLogin";

  bool SkipLoginState = false;

  JSON_RECORD_DECL(SocialPlatformsSkipLogin, JF(SkipLoginState, "sl"));
};

}  // namespace game
