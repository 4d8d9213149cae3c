#pragma once

// The server's adviser section of the game settings. Its module adds the members it reads; until
// then any members a reply carries are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct WizardSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "WizardSettings";

  JSON_RECORD_DECL(WizardSettings);
};

}  // namespace game
