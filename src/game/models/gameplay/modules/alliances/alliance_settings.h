#pragma once

// The server's alliance section of the game settings. Its module adds the members it reads; until
// then any members a reply carries are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct AllianceSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "AllianceSettings";

  JSON_RECORD_DECL(AllianceSettings);
};

}  // namespace game
