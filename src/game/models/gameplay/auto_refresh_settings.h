#pragma once

// The server's settings of the long-poll refresh, delivered with the server settings.

#include <cstdint>
#include <string_view>

#include "json/record.h"

namespace game {

struct AutoRefreshSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "AutoRefreshSettings";

  // Long polls carry the pending user changes at most once per UserChangesTimeoutSec.
  bool UserChangesTimeoutEnabled = false;
  int64_t UserChangesTimeoutSec = 0;
  // Whether poll aborts are reported to analytics, and the system HTTP strategy sends its timer
  // analytics events.
  bool FirebaseLogsEnabled = false;

  JSON_RECORD_DECL(AutoRefreshSettings, JF(UserChangesTimeoutEnabled, "e"),
                   JF(UserChangesTimeoutSec, "s"), JF(FirebaseLogsEnabled, "f"));
};

}  // namespace game
