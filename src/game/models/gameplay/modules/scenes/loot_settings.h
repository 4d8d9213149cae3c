#pragma once

// The server's loot switches (section "j" of the game settings). Its module adds the members; until
// then a reply's members are skipped when read.

#include <string_view>

#include "json/record.h"

namespace game {

struct LootSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "LootSettings";

  JSON_RECORD(LootSettings);
};

}  // namespace game
