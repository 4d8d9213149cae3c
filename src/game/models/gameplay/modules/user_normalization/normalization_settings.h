#pragma once

// The server's normalization switches (section "n" of the game settings).

#include <string_view>

#include "json/record.h"

namespace game {

struct NormalizationSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "NormalizationSettings";

  // The length of the player's active window after the last confirmed activity, in minutes.
  double StatsNormalizationDeltaMinutes = 0;

  JSON_RECORD_DECL(NormalizationSettings, JF(StatsNormalizationDeltaMinutes, "x"));
};

}  // namespace game
