#pragma once

// The server's alliance section of the game settings ("r"): whether the alliance feature is
// offered, how long a leader's removal of an alliance waits before it is deleted and the
// missions' switch.

#include <optional>
#include <string_view>

#include "json/record.h"

namespace game {

// The server's switch of the alliance missions; the screens show missions only while it is on.
struct AllianceMissionsSettings {
  bool Enabled = false;

  JSON_RECORD(AllianceMissionsSettings, JF(Enabled, "e"));
};

struct AllianceSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "AllianceSettings";

  bool Enabled = false;
  // Hours from a leader's removal of the alliance to its deletion.
  double DeletionPeriodHours = 0;
  std::optional<AllianceMissionsSettings> Missions;

  JSON_RECORD_DECL(AllianceSettings, JF(Enabled, "e"), JF(DeletionPeriodHours, "h"),
                   JF(Missions, "m"));
};

}  // namespace game
