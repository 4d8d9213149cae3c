#pragma once

// The server's switches of the app-rating prompt (section "u" of the game settings).

#include <cstdint>
#include <string_view>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

struct AppRateSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "AppRateSettings";

  // The prompt may be shown at all.
  bool Enabled = false;
  // How long after a Later answer the prompt is due again (ticks on the wire).
  base::TimeSpan Delay;
  // The lowest hero level the prompt is shown at.
  int32_t Level = 0;

  JSON_RECORD_DECL(AppRateSettings, JF(Enabled, "e"), JF(Delay, "d"), JF(Level, "l"));
};

}  // namespace game
