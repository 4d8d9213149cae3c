#pragma once

// The server's loot switches (section "j" of the game settings); may be absent.

#include <string_view>

#include "json/record.h"

namespace game {

struct LootSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "LootSettings";

  bool CoefficientForMinesEnabled = false;  // the mine loot's bonus coefficient

  JSON_RECORD_DECL(LootSettings, JF(CoefficientForMinesEnabled, "c"));
};

}  // namespace game
