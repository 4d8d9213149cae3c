#pragma once

// The server's bank section of the game settings. Its module adds the members it reads; until then
// any members a reply carries are skipped.

#include <string_view>

#include "json/record.h"

namespace game {

struct BankSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "BankSettings";

  JSON_RECORD(BankSettings);
};

}  // namespace game
