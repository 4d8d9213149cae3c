#pragma once

// The day of the first-popup opener's last once-a-day check, kept on the device across launches.

#include <string_view>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

struct FirstPopupOpenerSettings final {
  // Stable: a renamed C++ namespace must never lose a stored record.
  static constexpr std::string_view kSettingName =
      "Game.ViewModels.Modules.Loading.FirstPopupOpenerSettings";

  base::DateTime LastShowDate;  // 00:00 UTC of the last day a once-a-day check ran

  JSON_RECORD_DECL(FirstPopupOpenerSettings, JF(LastShowDate, "d"));
};

}  // namespace game
