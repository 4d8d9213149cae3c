#pragma once

// The server's world-map switches (section "m" of the game settings). Its module adds the members;
// until then a reply's members are skipped when read.

#include <string_view>

#include "json/record.h"

namespace game {

struct MapSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "MapSettings";

  JSON_RECORD(MapSettings);
};

}  // namespace game
