#pragma once

// The server's switches of the loyalty programs (key "y" of the game settings). Read when a rule is
// checked; an absent record switches both programs off.

#include <string_view>

#include "json/record.h"

namespace game {

struct LoyaltyProgramSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "LoyaltyProgramSettings";

  bool Enabled = false;                  // the paid program
  bool NewWeeklyProgramEnabled = false;  // the weekly program

  JSON_RECORD_DECL(LoyaltyProgramSettings, JF(Enabled, "e"), JF(NewWeeklyProgramEnabled, "w"));
};

}  // namespace game
