#pragma once

// The server's raids section of the game settings. Its module adds the other members it reads;
// until then they are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct RaidsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "RaidsSettings";

  bool Enabled = false;  // the server's switch of the raid features

  JSON_RECORD_DECL(RaidsSettings, JF(Enabled, "e"));
};

}  // namespace game
