#pragma once

// The server's alliance section of the game settings ("r"): whether the alliance feature is
// offered and how long a leader's removal of an alliance waits before it is deleted. The
// missions' switches ("m") are not read yet and are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct AllianceSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "AllianceSettings";

  bool Enabled = false;
  // Hours from a leader's removal of the alliance to its deletion.
  double DeletionPeriodHours = 0;

  JSON_RECORD_DECL(AllianceSettings, JF(Enabled, "e"), JF(DeletionPeriodHours, "h"));
};

}  // namespace game
