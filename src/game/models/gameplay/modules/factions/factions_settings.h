#pragma once

// The server's factions section of the game settings. Its module adds the members it reads; until
// then any members a reply carries are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct FactionsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "FactionsSettings";

  JSON_RECORD_DECL(FactionsSettings);
};

}  // namespace game
