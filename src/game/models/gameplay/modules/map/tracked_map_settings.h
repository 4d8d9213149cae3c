#pragma once

// The server's switches of the tracked map (section "t" of the game settings). Its module adds the
// members; until then a reply's members are skipped when read.

#include <string_view>

#include "json/record.h"

namespace game {

struct TrackedMapSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "TrackedMapSettings";

  JSON_RECORD(TrackedMapSettings);
};

}  // namespace game
