#pragma once

// The server's inventory switches (section "i" of the game settings). Its module adds the members;
// until then a reply's members are skipped when read.

#include <string_view>

#include "json/record.h"

namespace game {

struct InventorySettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "InventorySettings";

  JSON_RECORD(InventorySettings);
};

}  // namespace game
