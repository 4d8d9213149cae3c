#pragma once

// The server's hero switches (section "o" of the game settings). An absent record counts as both
// switches off.

#include <string_view>

#include "json/record.h"

namespace game {

struct HeroSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "HeroSettings";

  // Eating also ends the dying state when hunger is above zero, whatever the thirst.
  bool HungerRestoreFixEnabled = false;
  // Whether the hero's health is normalized while the player is offline.
  bool OfflineHealthNormalizationEnabled = false;

  JSON_RECORD_DECL(HeroSettings, JF(HungerRestoreFixEnabled, "h"),
                   JF(OfflineHealthNormalizationEnabled, "c"));
};

}  // namespace game
