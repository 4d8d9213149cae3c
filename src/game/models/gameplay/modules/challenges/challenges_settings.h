#pragma once

// The server's challenges section of the game settings.

#include <string_view>

#include "json/record.h"

namespace game {

struct ChallengesSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "ChallengesSettings";

  bool Enabled = false;
  bool NewDailyChallengesEnabled = false;

  JSON_RECORD_DECL(ChallengesSettings, JF(Enabled, "e"), JF(NewDailyChallengesEnabled, "c"));
};

}  // namespace game
