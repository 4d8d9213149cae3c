#pragma once

// The server's sound package switches (section "s" of the game settings). Its module adds the
// members; until then a reply's members are skipped when read.

#include <string_view>

#include "json/record.h"

namespace game {

struct SoundPackageSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SoundPackageSettings";

  JSON_RECORD(SoundPackageSettings);
};

}  // namespace game
