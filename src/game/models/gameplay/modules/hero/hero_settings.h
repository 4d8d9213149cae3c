#pragma once

// The server's hero switches (section "o" of the game settings).

#include <string_view>

#include "json/record.h"

namespace game {

struct HeroSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "HeroSettings";

  // Whether the hero's health is normalized while the player is offline.
  bool OfflineHealthNormalizationEnabled = false;

  JSON_RECORD(HeroSettings, JF(OfflineHealthNormalizationEnabled, "c"));
};

}  // namespace game
