#pragma once

// The server's battle switches (section "a" of the game settings). Its module adds the members;
// until then a reply's members are skipped when read.

#include <string_view>

#include "json/record.h"

namespace game {

struct BattleSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "BattleSettings";

  JSON_RECORD(BattleSettings);
};

}  // namespace game
