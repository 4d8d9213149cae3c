#pragma once

// The server's skills switches (section "x" of the game settings). Its module adds the members;
// until then a reply's members are skipped when read.

#include <string_view>

#include "json/record.h"

namespace game {

struct SkillsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SkillsSettings";

  JSON_RECORD(SkillsSettings);
};

}  // namespace game
