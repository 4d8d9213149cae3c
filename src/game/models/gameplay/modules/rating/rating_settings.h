#pragma once

// The server's rating section of the game settings.

#include <string_view>

#include "json/record.h"

namespace game {

struct RatingSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "RatingSettings";

  bool Enabled = false;  // the ratings are switched on

  JSON_RECORD_DECL(RatingSettings, JF(Enabled, "e"));
};

}  // namespace game
