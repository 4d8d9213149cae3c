#pragma once

// The server's settings of the long-poll refresh, delivered with the server settings.

#include <string_view>

#include "json/record.h"

namespace game {

struct AutoRefreshSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "AutoRefreshSettings";

  // Whether the system HTTP strategy sends its timer analytics events.
  bool FirebaseLogsEnabled = false;

  JSON_RECORD(AutoRefreshSettings, JF(FirebaseLogsEnabled, "f"));
};

}  // namespace game
