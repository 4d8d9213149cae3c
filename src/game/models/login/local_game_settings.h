#pragma once

// The device's own copy of the player's locale and sound switches, kept in the local settings
// store between runs. The defaults are also what a stored record without a key reads as.

#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"

namespace game {

struct LocalGameSettings {
  // Stable: a renamed C++ namespace must never lose a stored record.
  static constexpr std::string_view kSettingName =
      "Game.Models.Login.Modules.LocalGameSettings.LocalGameSettings";

  std::optional<std::string> Locale;
  bool SoundEnabled = true;
  bool MusicEnabled = true;
  bool BloodEnabled = false;

  JSON_RECORD_DECL(LocalGameSettings, JF(Locale, "l"), JF(SoundEnabled, "s"), JF(MusicEnabled, "m"),
                   JF(BloodEnabled, "b"));
};

}  // namespace game
