#pragma once

// The server's switches of the tracked map (section "t" of the game settings).

#include <cstdint>
#include <string_view>

#include "json/record.h"

namespace game {

struct TrackedMapSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "TrackedMapSettings";

  // The most map blocks one request may track.
  int32_t TrackedBlocksLimitPerUser = 0;

  JSON_RECORD_DECL(TrackedMapSettings, JF(TrackedBlocksLimitPerUser, "l"));
};

}  // namespace game
