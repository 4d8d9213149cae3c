#pragma once

// The server's factions section of the game settings ("fa"): the module's switch. Off, or no
// record, and the faction quest watcher does nothing.

#include <string_view>

#include "json/record.h"

namespace game {

struct FactionsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "FactionsSettings";

  bool Enabled = false;

  JSON_RECORD_DECL(FactionsSettings, JF(Enabled, "e"));
};

}  // namespace game
