#pragma once

// The server's loyalty-program section of the game settings. Its module adds the members it reads;
// until then any members a reply carries are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct LoyaltyProgramSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "LoyaltyProgramSettings";

  JSON_RECORD(LoyaltyProgramSettings);
};

}  // namespace game
