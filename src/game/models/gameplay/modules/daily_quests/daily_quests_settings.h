#pragma once

// The server's daily-quests section of the game settings. Its module adds the members it reads;
// until then any members a reply carries are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct DailyQuestsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "DailyQuestsSettings";

  JSON_RECORD_DECL(DailyQuestsSettings);
};

}  // namespace game
