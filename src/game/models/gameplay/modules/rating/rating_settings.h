#pragma once

// The server's rating section of the game settings. Its module adds the members it reads; until
// then any members a reply carries are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct RatingSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "RatingSettings";

  JSON_RECORD_DECL(RatingSettings);
};

}  // namespace game
