#pragma once

// The server's session-chests switch (game settings key "q").

#include <string_view>

#include "json/record.h"

namespace game {

struct SessionChestsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SessionChestsSettings";

  bool Enabled = false;

  JSON_RECORD_DECL(SessionChestsSettings, JF(Enabled, "e"));
};

}  // namespace game
