#pragma once

// The server's raids section of the game settings. Its module adds the other members; until then
// those a reply carries are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct RaidsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "RaidsSettings";

  bool Enabled = false;  // the server's switch for the raid features

  JSON_RECORD(RaidsSettings, JF(Enabled, "e"));
};

}  // namespace game
