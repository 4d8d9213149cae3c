#pragma once

// The server's daily-quests section of the game settings ("d").

#include <string_view>

#include "json/record.h"

namespace game {

struct DailyQuestsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "DailyQuestsSettings";

  bool Enabled = false;  // off: no game event is tracked into the daily quests

  JSON_RECORD_DECL(DailyQuestsSettings, JF(Enabled, "e"));
};

}  // namespace game
