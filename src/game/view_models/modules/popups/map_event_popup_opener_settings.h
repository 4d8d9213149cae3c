#pragma once

// When the map-event popup was last announced, kept on the device across launches.

#include <string_view>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

struct MapEventPopupOpenerSettings final {
  // Stable: a renamed C++ namespace must never lose a stored record.
  static constexpr std::string_view kSettingName =
      "Game.ViewModels.Modules.MapEvents.MapEventPopupOpenerSettings";

  base::DateTime LastShowDate;  // UTC; the earliest date in a new record

  JSON_RECORD_DECL(MapEventPopupOpenerSettings, JF(LastShowDate, "d"));
};

}  // namespace game
