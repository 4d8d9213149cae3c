#pragma once

// The server's list of the languages offered to the player, delivered with the other server
// settings at sign-in (the "l" section of the game settings).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.h"

namespace game {

struct LocalizationSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "LocalizationSettings";

  // Locale codes ("en-US").
  std::optional<std::vector<std::string>> SupportedLanguages;

  JSON_RECORD_DECL(LocalizationSettings, JF(SupportedLanguages, "s"));
};

}  // namespace game
