#pragma once

// The server's inventory switches (section "i" of the game settings).

#include <string_view>

#include "json/record.h"

namespace game {

struct InventorySettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "InventorySettings";

  // Read at the hero's revival: true wears the backpack down instead of taking it away.
  bool BackpackDurabilityEnabled = false;

  JSON_RECORD_DECL(InventorySettings, JF(BackpackDurabilityEnabled, "b"));
};

}  // namespace game
