#pragma once

// The server's bank section of the game settings: the bank tabs the bank form shows.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "json/record.h"

namespace game {

struct BankSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "BankSettings";

  // BankTab values, in the order the form shows them.
  std::optional<std::vector<int32_t>> BankTabs;

  JSON_RECORD_DECL(BankSettings, JF(BankTabs, "t"));
};

}  // namespace game
