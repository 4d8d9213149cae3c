#pragma once

// The server's switch for the bad-connection warning, delivered with the server settings.

#include <cstdint>
#include <string_view>

#include "json/record.h"

namespace game {

struct BadConnectionSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "BadConnectionSettings";

  // Failed commands within one minute at which the warning opens; 0 switches it off.
  int32_t ErrorLimitPerMinute = 0;

  JSON_RECORD_DECL(BadConnectionSettings, JF(ErrorLimitPerMinute, "l"));
};

}  // namespace game
